/*
 * Maintains a doubly linked chain in which head, tail, count and both links of each item have to
 * agree. Insertions go through link_before and removals through list_unlink, and moving and
 * swapping are built from that pair; list_clear and list_sort reset the fields themselves.
 * Deleting calls the destroy hook first, while the item's contents are intact, and then frees its
 * memory. The cache functions keep unreferenced items ahead of referenced ones, and
 * list_cache_trim relies on that order to know where to stop.
 */
#include "toolkit/base/list.h"

#include "toolkit/base/alloc.h"

#include <cstring>

namespace {

// A null next means the end, which also covers the empty list, where item becomes both head and
// tail. The item must not be linked anywhere, because its old neighbours are not updated.
void link_before(List *list, ListItem *next, ListItem *item)
{
    if (!next) {
        item->prev = list->tail;
        item->next = nullptr;
        if (list->tail)
            list->tail->next = item;
        else
            list->head = item;
        list->tail = item;
    } else {
        item->next = next;
        item->prev = next->prev;
        if (next->prev)
            next->prev->next = item;
        else
            list->head = item;
        next->prev = item;
    }
    list->count++;
}

ListItem *alloc_item(size_t size)
{
    return static_cast<ListItem *>(mem_alloc_zero(size < sizeof(ListItem) ? sizeof(ListItem) : size));
}

} // namespace

ListItem *list_new_item(List *list, size_t size) { return list_new_item_before(list, nullptr, size); }

ListItem *list_new_item_before(List *list, ListItem *item, size_t size)
{
    ListItem *it = alloc_item(size);
    if (it)
        link_before(list, item, it);
    return it;
}

void list_link_front(List *list, ListItem *item) { link_before(list, list->head, item); }

void list_link_after(List *list, ListItem *prev, ListItem *item)
{
    // When prev is the last item its next is null, so link_before appends.
    link_before(list, prev ? prev->next : list->head, item);
}

// The item must belong to this list: a missing neighbour is taken to mean that it is the head or
// tail, and count drops regardless.
void list_unlink(List *list, ListItem *item)
{
    if (item->prev)
        item->prev->next = item->next;
    else
        list->head = item->next;
    if (item->next)
        item->next->prev = item->prev;
    else
        list->tail = item->prev;
    item->prev = item->next = nullptr;
    list->count--;
}

void list_delete(List *list, ListItem *item)
{
    if (!item)
        return;
    if (list->destroy)
        list->destroy(list, item);
    list_unlink(list, item);
    mem_free(item);
}

bool list_delete_at(List *list, int index)
{
    ListItem *it = list_item_at(list, index);
    if (!it)
        return false;
    list_delete(list, it);
    return true;
}

void list_delete_first(List *list, int n)
{
    for (int i = 0; i < n && list->head; i++)
        list_delete(list, list->head);
}

void list_clear(List *list)
{
    ListItem *it = list->head;
    while (it) {
        // Read before the hook and mem_free, since the item is gone afterwards. head and count are
        // reset only after the loop, so a hook must not walk or change the list here.
        ListItem *next = it->next;
        if (list->destroy)
            list->destroy(list, it);
        mem_free(it);
        it = next;
    }
    list->head = list->tail = nullptr;
    list->count = 0;
}

ListItem *list_item_at(const List *list, int index)
{
    if (index < 0)
        return nullptr;
    ListItem *it = list->head;
    while (it && index--)
        it = it->next;
    return it;
}

bool list_move(List *list, ListItem *item, ListItem *next)
{
    // The second test also catches the last item being moved to the end, where both sides are
    // null. The first keeps an item from being linked before itself once it is unlinked.
    if (item == next || item->next == next)
        return false;
    list_unlink(list, item);
    link_before(list, next, item);
    return true;
}

bool list_move_to_front(List *list, ListItem *item)
{
    if (list->head == item)
        return false;
    return list_move(list, item, list->head);
}

bool list_swap_neighbour(List *list, ListItem *item, bool forward)
{
    ListItem *other = forward ? item->next : item->prev;
    if (!other)
        return false;
    list_swap(list, item, other);
    return true;
}

void list_swap(List *list, ListItem *a, ListItem *b)
{
    if (a == b)
        return;
    // Puts adjacent items in list order, so that the next case needs to handle only a directly
    // before b.
    if (b->next == a) {
        ListItem *t = a;
        a = b;
        b = t;
    }
    // For x a b y, taking a out and linking it before y gives x b a y. The general path would fail
    // here, as its anchor after_a would be b itself.
    if (a->next == b) {
        list_unlink(list, a);
        link_before(list, b->next, a);
        return;
    }
    // Both successors are saved first because list_unlink clears the links. For a x b y, a then
    // goes before y and b before x, giving b x a y.
    ListItem *after_a = a->next;
    ListItem *after_b = b->next;
    list_unlink(list, a);
    list_unlink(list, b);
    link_before(list, after_b, a);
    link_before(list, after_a, b);
}

int list_index_of(const List *list, const ListItem *item)
{
    int i = 0;
    for (const ListItem *it = list->head; it; it = it->next, i++)
        if (it == item)
            return i;
    return -1;
}

int list_compare_positions(const List *list, const ListItem *a, const ListItem *b)
{
    if (a == b)
        return 0;
    for (const ListItem *it = list->head; it; it = it->next) {
        if (it == a)
            return -1;
        if (it == b)
            return 1;
    }
    return 0;
}

bool list_copy(List *target, const List *source, size_t size)
{
    target->destroy = source->destroy;
    size_t n = size < sizeof(ListItem) ? sizeof(ListItem) : size;
    for (const ListItem *it = source->head; it; it = it->next) {
        ListItem *copy = alloc_item(n);
        if (!copy) {
            list_clear(target);
            return false;
        }
        // Copies the bytes as they are, so pointers inside a record are shared with the source
        // item. Each source item must have at least n bytes. The copied links are replaced by
        // link_before.
        std::memcpy(copy, it, n);
        link_before(target, nullptr, copy);
    }
    return true;
}

// Merges neighbouring runs of 1, 2, 4 and so on, relinking items without allocating. Five items
// take passes of 3, 2 and 1 merges, and a pass with a single merge has sorted everything. The
// list's head and tail are stale until then, so compare must not walk the list.
void list_sort(List *list, ListCompare compare, void *param)
{
    if (list->count < 2)
        return;
    ListItem *head = list->head;
    for (int64_t run = 1;; run *= 2) {
        ListItem *p = head, *out_tail = nullptr;
        head = nullptr;
        int merges = 0;
        while (p) {
            merges++;
            ListItem *q = p;
            int64_t psize = 0;
            while (psize < run && q) {
                psize++;
                q = q->next;
            }
            int64_t qsize = run;
            while (psize > 0 || (qsize > 0 && q)) {
                ListItem *e;
                if (psize == 0) {
                    e = q;
                    q = q->next;
                    qsize--;
                } else if (qsize == 0 || !q || compare(p, q, param) <= 0) {
                    e = p;
                    p = p->next;
                    psize--;
                } else {
                    e = q;
                    q = q->next;
                    qsize--;
                }
                if (out_tail)
                    out_tail->next = e;
                else
                    head = e;
                e->prev = out_tail;
                out_tail = e;
            }
            // q has come to rest on the first item after both runs, where the next pair begins.
            p = q;
        }
        // The last item may still carry an old link: sorting 2, 1 leaves 2 pointing at 1, a cycle
        // unless it is cut.
        out_tail->next = nullptr;
        if (merges <= 1) {
            list->head = head;
            list->tail = out_tail;
            return;
        }
    }
}

ListCacheItem *list_cache_new_item(List *list, size_t size)
{
    auto *it =
        static_cast<ListCacheItem *>(list_new_item(list, size < sizeof(ListCacheItem) ? sizeof(ListCacheItem) : size));
    if (it)
        it->refs = 1;
    return it;
}

void list_cache_ref(List *list, ListCacheItem *item)
{
    item->refs++;
    list_move(list, item, nullptr);
}

void list_cache_release(List *list, ListCacheItem *item)
{
    // A release at zero changes nothing, so the count never becomes negative through this call.
    if (item->refs > 0 && --item->refs == 0)
        list_move_to_front(list, item);
}

// Each final release puts its item at the front, so the items kept are those released last. With
// counts 0, 0, 0, 1 and keep 2, only the third item is deleted.
void list_cache_trim(List *list, int keep)
{
    int skipped = 0;
    ListItem *it = list->head;
    while (it && static_cast<ListCacheItem *>(it)->refs == 0) {
        ListItem *next = it->next;
        if (skipped < keep)
            skipped++;
        else
            list_delete(list, it);
        it = next;
    }
}
