#include <cstdio>

int main() {
    std::puts("plexo");
    return 0;
}
