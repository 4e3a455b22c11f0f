#include "toolkit/base/list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Num : ListItem {
    int key;
    int tag;
};

std::vector<int> destroyed;

void record_destroy(List *, ListItem *item) { destroyed.push_back(static_cast<Num *>(item)->tag); }

int by_key(const ListItem *a, const ListItem *b, void *)
{
    return static_cast<const Num *>(a)->key - static_cast<const Num *>(b)->key;
}

class ListTest : public testing::Test {
protected:
    List list {};

    void SetUp() override { destroyed.clear(); }
    void TearDown() override { list_clear(&list); }

    Num *add(int key, int tag)
    {
        Num *n = list_new<Num>(&list);
        n->key = key;
        n->tag = tag;
        return n;
    }

    // Tags from head to tail, checking the back links and count on the way.
    std::vector<int> tags()
    {
        std::vector<int> out;
        ListItem *prev = nullptr;
        for (ListItem *it = list.head; it; it = it->next) {
            EXPECT_EQ(it->prev, prev);
            prev = it;
            out.push_back(static_cast<Num *>(it)->tag);
        }
        EXPECT_EQ(list.tail, prev);
        EXPECT_EQ(list.count, static_cast<int>(out.size()));
        return out;
    }
};

} // namespace

TEST_F(ListTest, ClearCallsHookInOrder)
{
    list.destroy = record_destroy;
    for (int i = 0; i < 4; i++)
        add(0, i);
    list_clear(&list);
    EXPECT_EQ(destroyed, (std::vector<int> {0, 1, 2, 3}));
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.destroy, record_destroy);
}

TEST_F(ListTest, DeleteOnlyItem)
{
    list.destroy = record_destroy;
    Num *n = add(0, 7);
    list_delete(&list, n);
    list_delete(&list, nullptr);
    EXPECT_EQ(destroyed, std::vector<int> {7});
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    EXPECT_EQ(list.count, 0);
    EXPECT_FALSE(list_delete_at(&list, 0));
}

TEST_F(ListTest, LinkMoveSwap)
{
    Num *a = add(0, 1), *b = add(0, 2), *c = add(0, 3);
    Num *d = static_cast<Num *>(list_new_item_before(&list, b, sizeof(Num)));
    d->tag = 4;
    EXPECT_EQ(tags(), (std::vector<int> {1, 4, 2, 3}));
    EXPECT_TRUE(list_move(&list, a, nullptr));
    EXPECT_EQ(tags(), (std::vector<int> {4, 2, 3, 1}));
    EXPECT_FALSE(list_move(&list, b, c));
    EXPECT_TRUE(list_move_to_front(&list, c));
    EXPECT_FALSE(list_move_to_front(&list, c));
    EXPECT_EQ(tags(), (std::vector<int> {3, 4, 2, 1}));
    list_swap(&list, c, a);
    EXPECT_EQ(tags(), (std::vector<int> {1, 4, 2, 3}));
    list_swap(&list, b, d);
    EXPECT_EQ(tags(), (std::vector<int> {1, 2, 4, 3}));
    EXPECT_TRUE(list_swap_neighbour(&list, a, true));
    EXPECT_FALSE(list_swap_neighbour(&list, c, true));
    EXPECT_EQ(tags(), (std::vector<int> {2, 1, 4, 3}));
    EXPECT_EQ(list_index_of(&list, d), 2);
    EXPECT_EQ(list_compare_positions(&list, d, b), 1);
    EXPECT_EQ(list_compare_positions(&list, b, d), -1);
    EXPECT_EQ(list_item_at(&list, 3), c);
    EXPECT_EQ(list_item_at(&list, 4), nullptr);
    EXPECT_EQ(list_item_at(&list, -1), nullptr);
    list_unlink(&list, a);
    list_link_front(&list, a);
    list_unlink(&list, d);
    list_link_after(&list, c, d);
    EXPECT_EQ(tags(), (std::vector<int> {1, 2, 3, 4}));
    EXPECT_TRUE(list_delete_at(&list, 1));
    list_delete_first(&list, 2);
    EXPECT_EQ(tags(), std::vector<int> {4});
}

TEST_F(ListTest, SortIsStable)
{
    const int keys[] = {3, 1, 2, 1, 3, 0, 2, 1, 5, 4, 1};
    int tag = 0;
    for (int k : keys)
        add(k, tag++);
    list_sort(&list, by_key, nullptr);
    int last_key = -1, last_tag = -1;
    for (ListItem *it = list.head; it; it = it->next) {
        auto *n = static_cast<Num *>(it);
        EXPECT_GE(n->key, last_key);
        if (n->key == last_key) {
            EXPECT_GT(n->tag, last_tag);
        }
        last_key = n->key;
        last_tag = n->tag;
    }
    EXPECT_EQ(tags().size(), std::size(keys));
}

TEST_F(ListTest, SortSmallLists)
{
    list_sort(&list, by_key, nullptr);
    EXPECT_EQ(list.head, nullptr);
    add(1, 9);
    list_sort(&list, by_key, nullptr);
    EXPECT_EQ(tags(), std::vector<int> {9});
}

TEST_F(ListTest, Copy)
{
    list.destroy = record_destroy;
    add(5, 1);
    add(6, 2);
    List copy {};
    ASSERT_TRUE(list_copy(&copy, &list, sizeof(Num)));
    EXPECT_EQ(copy.count, 2);
    EXPECT_EQ(copy.destroy, record_destroy);
    EXPECT_EQ(static_cast<Num *>(copy.tail)->key, 6);
    EXPECT_NE(copy.head, list.head);
    list_clear(&copy);
    EXPECT_EQ(destroyed, (std::vector<int> {1, 2}));
}

TEST_F(ListTest, CacheVariant)
{
    auto *a = list_cache_new_item(&list, sizeof(ListCacheItem));
    auto *b = list_cache_new_item(&list, sizeof(ListCacheItem));
    auto *c = list_cache_new_item(&list, sizeof(ListCacheItem));
    EXPECT_EQ(a->refs, 1);
    list_cache_ref(&list, a);
    EXPECT_EQ(list.tail, a);
    EXPECT_EQ(a->refs, 2);
    list_cache_release(&list, b);
    list_cache_release(&list, c);
    EXPECT_EQ(list.head, c); // b, then c moved to the front
    list_cache_trim(&list, 1);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.head, c);
    EXPECT_EQ(list.tail, a);
    list_cache_trim(&list, 0);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.head, a);
}
