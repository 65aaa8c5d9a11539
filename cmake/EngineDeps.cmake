# Third-party libraries that the engine wraps. Game code never includes their headers.
find_package(glm REQUIRED)
target_link_libraries(engine PUBLIC glm::glm)
