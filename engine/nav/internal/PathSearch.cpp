/*
 * Finds polygon paths over a single-tile Detour mesh with A*, giving the results Detour's own
 * search would. The constructor copies the links, flags, areas and edge midpoints into flat arrays
 * indexed by polygon. `FindPath` then works on those arrays, with an open list kept as a binary
 * heap whose entries and nodes point at each other. Nodes and heap are scratch reused from search
 * to search, so two searches must not run on one object at the same time.
 */
#include "engine/nav/internal/PathSearch.h"

#include <DetourCommon.h>

namespace engine::detail {

namespace {

// Detour's heuristic scale: a little under 1, so that the estimate never exceeds the true cost.
constexpr float kHeuristicScale = 0.999f;

constexpr uint8_t kOpen = 0x01;
constexpr uint8_t kClosed = 0x02;

}  // namespace

// Sets `laidOut` only at the very end. Each early return marks a mesh this search does not handle
// (several tiles, off-mesh connections, no polygons), and `FindPath` then reports failure.
PathSearch::PathSearch(const dtNavMesh& mesh) {
    const dtMeshTile* only = nullptr;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        if (only) return;  // more than one tile
        only = tile;
    }
    if (!only || only->header->offMeshConCount != 0 || only->header->polyCount <= 0) return;
    const dtMeshTile& tile = *only;
    polygonCount = tile.header->polyCount;
    base = mesh.getPolyRefBase(&tile);
    // Decoding a reference with all bits set leaves just the bits that hold the polygon index.
    indexMask = mesh.decodePolyIdPoly(~dtPolyRef(0));

    // Links of polygon p sit at `firstLink[p]` up to, but not including, `firstLink[p + 1]`. With
    // 2 links on polygon 0 and 3 on polygon 1 the array starts 0, 2, 5, so polygon 1 owns links 2
    // to 4.
    firstLink.assign(static_cast<size_t>(polygonCount) + 1, 0);
    polyFlags.resize(static_cast<size_t>(polygonCount));
    polyAreas.resize(static_cast<size_t>(polygonCount));
    for (int p = 0; p < polygonCount; ++p) {
        const dtPoly& poly = tile.polys[p];
        if (poly.getType() != DT_POLYTYPE_GROUND) return;
        polyFlags[static_cast<size_t>(p)] = poly.flags;
        polyAreas[static_cast<size_t>(p)] = poly.getArea();
        // The links in the order Detour walks them; a search that expands them in another order
        // could settle a tie differently.
        for (unsigned int i = poly.firstLink; i != DT_NULL_LINK; i = tile.links[i].next) {
            const dtLink& link = tile.links[i];
            if (link.side != 0xff) return;  // a link to another tile
            if (!link.ref) continue;
            Link laid;
            if (!Index(link.ref, laid.to)) return;
            // The edge is the one of the first link to that neighbour, as Detour's portal lookup
            // finds it.
            const dtLink* first = &link;
            for (unsigned int j = poly.firstLink; j != DT_NULL_LINK; j = tile.links[j].next) {
                if (tile.links[j].ref == link.ref) {
                    first = &tile.links[j];
                    break;
                }
            }
            const float* left = &tile.verts[poly.verts[first->edge] * 3];
            // The modulo closes the polygon: edge 3 of a quad runs from vertex 3 back to vertex 0.
            const float* right =
                &tile.verts[poly.verts[(first->edge + 1) % static_cast<int>(poly.vertCount)] * 3];
            laid.mid[0] = (left[0] + right[0]) * 0.5f;
            laid.mid[1] = (left[1] + right[1]) * 0.5f;
            laid.mid[2] = (left[2] + right[2]) * 0.5f;
            links.push_back(laid);
        }
        firstLink[static_cast<size_t>(p) + 1] = static_cast<int>(links.size());
    }
    nodes.assign(static_cast<size_t>(polygonCount), Node{});
    // One slot per polygon is enough, because an open node that gets cheaper is moved within the
    // heap, not pushed again.
    open.assign(static_cast<size_t>(polygonCount), Entry{0, 0});
    laidOut = true;
}

// Splits a reference into base and index; false when the base is not this tile's or the index is
// out of range.
bool PathSearch::Index(dtPolyRef ref, int& index) const {
    const dtPolyRef poly = ref & indexMask;
    if ((ref & ~indexMask) != base || poly >= static_cast<dtPolyRef>(polygonCount)) return false;
    index = static_cast<int>(poly);
    return true;
}

dtStatus PathSearch::FindPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos,
                              const float* endPos, const dtQueryFilter& filter, dtPolyRef* path,
                              int* pathCount, int maxPath) const {
    if (!pathCount) return DT_FAILURE | DT_INVALID_PARAM;
    *pathCount = 0;
    int start = 0, end = 0;
    if (!laidOut || !Index(startRef, start) || !Index(endRef, end) || !startPos || !dtVisfinite(startPos) ||
        !endPos || !dtVisfinite(endPos) || !path || maxPath <= 0)
        return DT_FAILURE | DT_INVALID_PARAM;
    if (startRef == endRef) {
        path[0] = startRef;
        *pathCount = 1;
        return DT_SUCCESS;
    }

    // A new search number stands for clearing every node.
    if (++visit == 0) {
        // When the counter wraps to 0, old stamps could match new search numbers, so all are
        // cleared and counting restarts at 1.
        for (Node& n : nodes)
            n.visit = 0;
        visit = 1;
    }
    openCount = 0;
    const unsigned short include = filter.getIncludeFlags();
    const unsigned short exclude = filter.getExcludeFlags();

    Node& first = nodes[static_cast<size_t>(start)];
    dtVcopy(first.pos, startPos);
    // The -1 ends the walks back along the parents.
    first.parent = -1;
    first.cost = 0;
    first.total = dtVdist(startPos, endPos) * kHeuristicScale;
    first.visit = visit;
    first.flags = kOpen;
    Push(start);

    // Remembers the node with the smallest estimate to the goal, where a partial path ends if the
    // goal can't be reached.
    int lastBest = start;
    float lastBestCost = first.total;

    while (openCount > 0) {
        const int best = Pop();
        Node& bestNode = nodes[static_cast<size_t>(best)];
        bestNode.flags = static_cast<uint8_t>((bestNode.flags & ~kOpen) | kClosed);
        // The search stops when the goal is popped, not when first reached, since a cheaper way in
        // may still turn up before that.
        if (best == end) {
            lastBest = best;
            break;
        }
        const float bestAreaCost = filter.getAreaCost(polyAreas[static_cast<size_t>(best)]);
        const int parent = bestNode.parent;
        const int linksEnd = firstLink[static_cast<size_t>(best) + 1];
        for (int l = firstLink[static_cast<size_t>(best)]; l < linksEnd; ++l) {
            const Link& link = links[static_cast<size_t>(l)];
            const int next = link.to;
            if (next == parent) continue;
            const unsigned short flags = polyFlags[static_cast<size_t>(next)];
            // The filter is applied to polygons entered over a link, so the start polygon itself
            // is not tested.
            if ((flags & include) == 0 || (flags & exclude) != 0) continue;

            Node& node = nodes[static_cast<size_t>(next)];
            // Untouched by this search: neither open nor closed, so the costs below are taken as
            // they come and overwrite whatever an earlier search left.
            if (node.visit != visit) {
                node.visit = visit;
                node.flags = 0;
            }
            // A polygon's point is the midpoint of the edge it was first reached across.
            if (node.flags == 0) dtVcopy(node.pos, link.mid);

            float cost = 0;
            float heuristic = 0;
            const float curCost = dtVdist(bestNode.pos, node.pos) * bestAreaCost;
            if (next == end) {
                // Entering the goal polygon adds the last leg to `endPos` at that polygon's area
                // cost. From cost 5, with 2 units to the edge at area cost 1 and 3 units beyond it
                // at area cost 2, the total is 5 + 2 + 6 = 13.
                const float endCost =
                    dtVdist(node.pos, endPos) * filter.getAreaCost(polyAreas[static_cast<size_t>(next)]);
                cost = bestNode.cost + curCost + endCost;
                heuristic = 0;
            } else {
                cost = bestNode.cost + curCost;
                heuristic = dtVdist(node.pos, endPos) * kHeuristicScale;
            }
            const float total = cost + heuristic;
            if ((node.flags & kOpen) && total >= node.total) continue;
            if ((node.flags & kClosed) && total >= node.total) continue;

            node.parent = best;
            // A closed node reached more cheaply is opened again.
            node.flags = static_cast<uint8_t>(node.flags & ~kClosed);
            node.cost = cost;
            node.total = total;
            if (node.flags & kOpen) {
                // The total has just dropped, so the entry can only move towards the root.
                BubbleUp(node.heapIndex, Entry{total, next});
            } else {
                node.flags = static_cast<uint8_t>(node.flags | kOpen);
                Push(next);
            }
            if (heuristic < lastBestCost) {
                lastBestCost = heuristic;
                lastBest = next;
            }
        }
    }

    // The polygons from the start to the node reached, cut to the first `maxPath` of them.
    int length = 0;
    for (int n = lastBest; n >= 0; n = nodes[static_cast<size_t>(n)].parent)
        ++length;
    int cur = lastBest;
    int writeCount = length;
    // Steps back from the far end to drop what doesn't fit: with length 7 and `maxPath` 4 it skips
    // three polygons, and the four nearest the start are written.
    for (; writeCount > maxPath; --writeCount)
        cur = nodes[static_cast<size_t>(cur)].parent;
    // Parents lead from goal to start, so the array is filled from the back.
    for (int i = writeCount - 1; i >= 0; --i) {
        path[i] = base | static_cast<dtPolyRef>(cur);
        cur = nodes[static_cast<size_t>(cur)].parent;
    }
    *pathCount = length < maxPath ? length : maxPath;
    dtStatus status = DT_SUCCESS;
    if (length > maxPath) status |= DT_BUFFER_TOO_SMALL;
    if (lastBest != end) status |= DT_PARTIAL_RESULT;
    return status;
}

// The open list is Detour's binary heap, moved for moved as Detour moves its entries, so that equal
// totals come off it in the same order.
void PathSearch::Push(int node) const {
    ++openCount;
    BubbleUp(openCount - 1, Entry{nodes[static_cast<size_t>(node)].total, node});
}

// Needs a non-empty heap. The last entry is passed by value to refill the root, as its old slot
// may be overwritten on the way.
int PathSearch::Pop() const {
    const int top = open[0].node;
    --openCount;
    TrickleDown(0, open[static_cast<size_t>(openCount)]);
    return top;
}

void PathSearch::BubbleUp(int at, Entry entry) const {
    Entry* heap = open.data();
    while (at > 0) {
        const int parent = (at - 1) >> 1;
        // Strictly greater, so an entry stops below a parent with an equal total.
        if (!(heap[parent].total > entry.total)) break;
        heap[at] = heap[parent];
        nodes[static_cast<size_t>(heap[at].node)].heapIndex = at;
        at = parent;
    }
    heap[at] = entry;
    nodes[static_cast<size_t>(entry.node)].heapIndex = at;
}

// Sinks the hole at `at` to a leaf, pulling up the smaller child each time (the left one on a
// tie), then lets `entry` rise from there.
void PathSearch::TrickleDown(int at, Entry entry) const {
    Entry* heap = open.data();
    int child = at * 2 + 1;
    while (child < openCount) {
        if (child + 1 < openCount && heap[child].total > heap[child + 1].total) ++child;
        heap[at] = heap[child];
        nodes[static_cast<size_t>(heap[at].node)].heapIndex = at;
        at = child;
        child = at * 2 + 1;
    }
    BubbleUp(at, entry);
}

}  // namespace engine::detail
