#pragma once

// Engine-internal (includes Detour): the polygon search of a path over one baked tile.
//
// Detour's own search looks every polygon and link up through references, its node pool's hash and
// the tile's link lists, and finds a node in its open list by scanning the list. On an arena of a few
// hundred polygons that bookkeeping is most of a path's cost. This search runs the same A* over the
// same graph, laid out flat once per mesh: the links of a polygon side by side with the midpoint of
// the edge they cross, a node for every polygon, and an open list that knows where each node is. It
// visits the polygons in the order Detour does and does the same arithmetic in the same order, so it
// finds the very corridor Detour finds, to the last bit and the last tie; the tests hold it to that.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

class PathSearch {
public:
    // The search for `mesh`. Only a mesh of one tile without off-mesh links is laid out; on any other
    // `usable()` is false and the caller searches with Detour.
    explicit PathSearch(const dtNavMesh& mesh);

    bool usable() const { return laidOut; }

    // What dtNavMeshQuery::findPath gives for the same arguments: the polygons from `startRef` to
    // `endRef` (or to the polygon nearest the end when it cannot be reached, with DT_PARTIAL_RESULT),
    // at most `maxPath` of them from the start (DT_BUFFER_TOO_SMALL when cut).
    dtStatus FindPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                      const dtQueryFilter& filter, dtPolyRef* path, int* pathCount, int maxPath) const;

private:
    struct Link {
        int to;        // the neighbour's polygon index
        float mid[3];  // the midpoint of the edge between the two
    };
    struct Node {
        float pos[3];
        float cost;
        float total;
        int parent;      // polygon index, -1 for none
        int heapIndex;   // where the node is in the open list while it is open
        uint32_t visit;  // the search that last touched it; other values mean untouched
        uint8_t flags;
    };

    // An entry of the open list carries its node's total, so that ordering the list reads no node.
    struct Entry {
        float total;
        int node;
    };

    bool Index(dtPolyRef ref, int& index) const;
    void Push(int node) const;
    int Pop() const;
    void BubbleUp(int at, Entry entry) const;
    void TrickleDown(int at, Entry entry) const;

    bool laidOut = false;
    dtPolyRef base = 0;       // the reference of polygon 0; a polygon's is base + its index
    dtPolyRef indexMask = 0;  // the index bits of a reference
    int polygonCount = 0;
    std::vector<int> firstLink;  // polygonCount + 1 offsets into links
    std::vector<Link> links;
    std::vector<unsigned short> polyFlags;
    std::vector<unsigned char> polyAreas;

    // One search's state, kept between searches so that a search allocates nothing.
    mutable std::vector<Node> nodes;
    mutable std::vector<Entry> open;
    mutable int openCount = 0;
    mutable uint32_t visit = 0;
};

}  // namespace engine::detail
