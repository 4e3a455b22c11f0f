// List: an intrusive doubly linked list that owns its items. Every item is a
// separately allocated, zero-filled record that begins with a ListItem; the
// destroy hook releases what an item points to just before it is freed.
// A zero-filled List is a valid empty list.
#pragma once

#include <cstddef>
#include <cstdint>

struct ListItem {
    ListItem *prev; // previous item, null for the first
    ListItem *next; // next item, null for the last
};

struct List;
using ListDestroyHook = void (*)(List *list, ListItem *item);
// > 0 when a (from the earlier run) must come after b.
using ListCompare = int (*)(const ListItem *a, const ListItem *b, void *param);

struct List {
    ListItem *head;
    ListItem *tail;
    ListDestroyHook destroy; // may be null
    int32_t count;
};

// An item of the cache variant: the header and a reference count.
struct ListCacheItem : ListItem {
    int32_t refs;
};

// Allocates a zero-filled item of size bytes (at least the header) and links
// it at the end; null on allocation failure.
ListItem *list_new_item(List *list, size_t size);
// Allocates an item and links it before item, or at the end when item is null.
ListItem *list_new_item_before(List *list, ListItem *item, size_t size);
// Typed form of list_new_item for records that start with a ListItem.
template <class T> T *list_new(List *list) { return static_cast<T *>(list_new_item(list, sizeof(T))); }
// Links an existing item at the front.
void list_link_front(List *list, ListItem *item);
// Links an existing item after prev, or at the front when prev is null.
void list_link_after(List *list, ListItem *prev, ListItem *item);
// Removes item from the chain without freeing it.
void list_unlink(List *list, ListItem *item);
// Calls the hook, unlinks and frees item; nothing for null.
void list_delete(List *list, ListItem *item);
// Deletes the index-th item; false when there is none.
bool list_delete_at(List *list, int index);
// Deletes up to n items from the front.
void list_delete_first(List *list, int n);
// Deletes all items from head to tail; the hook stays set.
void list_clear(List *list);
// The index-th item from the head; null for a negative or too large index.
ListItem *list_item_at(const List *list, int index);
// Re-links item before next, or at the end when next is null; false when
// nothing moves.
bool list_move(List *list, ListItem *item, ListItem *next);
// Moves item to the front; false when it is there already.
bool list_move_to_front(List *list, ListItem *item);
// Exchanges item with the next (forward) or previous item; false when there
// is none.
bool list_swap_neighbour(List *list, ListItem *item, bool forward);
// Exchanges the positions of a and b.
void list_swap(List *list, ListItem *a, ListItem *b);
// Position of item, -1 when it is not in the list.
int list_index_of(const List *list, const ListItem *item);
// -1 when a comes before b, 1 when after, 0 when they are the same item.
int list_compare_positions(const List *list, const ListItem *a, const ListItem *b);
// Duplicates every item (size bytes each) of source into the empty target and
// copies the hook; on allocation failure the copies are deleted and false
// returned.
bool list_copy(List *target, const List *source, size_t size);
// Stable merge sort.
void list_sort(List *list, ListCompare compare, void *param);

// Cache variant: a new ListCacheItem-based item of size bytes at the end with
// reference count 1.
ListCacheItem *list_cache_new_item(List *list, size_t size);
// Reference count + 1; the item moves to the end (most recently used).
void list_cache_ref(List *list, ListCacheItem *item);
// Reference count - 1; at 0 the item moves to the front.
void list_cache_release(List *list, ListCacheItem *item);
// From the front, passes over the first keep unreferenced items and deletes
// further unreferenced ones up to the first referenced item.
void list_cache_trim(List *list, int keep);
