// mTList<T>: the one list type behind every walk of the framework (playfields, widget pages,
// layers, sprites, collision candidates, sprite images). It holds std::shared_ptr<T> values,
// null values included (the list functions at the end of this file skip them).
//
// Walks and changes made during a walk:
//  - Removing the element in hand, any other element, or everything (Clear) is safe. A removed
//    node stays valid while an iterator holds it, and the iterator leads on to the next live entry
//    after the removed one's old place. An entry removed ahead of the walk is never visited.
//  - Elements added at the end during a walk (AddLast) are visited by that same walk: a sprite
//    spawned in this step runs in this step. Elements inserted after the element in hand or
//    anywhere ahead of it are visited too; elements added at the front (AddFirst) or inserted
//    before the element in hand are not.
//  - Sort during a walk keeps every node live; the walk continues from its node's new place.
// A list is a fixed identity (not copyable or movable); hold it by value or through a pointer.
//
// Also StableMergeSort: our own sort, for comparators that are not a strict ordering (the z
// comparators truncate differences to int, so 1.2 and 1.7 compare equal while both differ from
// 2.1). std::sort may misbehave with such comparators; a merge sort always ends and keeps ties in
// their order.
#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// Sorts items stably. cmp(a, b) returns < 0, 0 or > 0; it need not be a strict ordering.
// Ascending keeps a before b while cmp(a, b) <= 0; descending while cmp(a, b) >= 0.
template <class Item, class Compare>
void StableMergeSort(std::vector<Item>& items, Compare cmp, bool ascending = true) {
    const std::size_t n = items.size();
    if (n < 2) return;
    std::vector<Item> buffer(n);
    auto keepLeft = [&](const Item& a, const Item& b) {
        const int c = cmp(a, b);
        return ascending ? c <= 0 : c >= 0;
    };
    // Bottom-up: merge runs of width 1, 2, 4 ... between items and buffer.
    std::vector<Item>* from = &items;
    std::vector<Item>* to = &buffer;
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) (*to)[k++] = keepLeft((*from)[i], (*from)[j]) ? (*from)[i++] : (*from)[j++];
            while (i < mid) (*to)[k++] = (*from)[i++];
            while (j < hi) (*to)[k++] = (*from)[j++];
        }
        std::swap(from, to);
    }
    if (from != &items) items.swap(*from);
}

template <class T>
class mTList {
public:
    using Ptr = std::shared_ptr<T>;

    // One entry of a list. A link handed out by the list stays usable after its removal.
    class Node {
    public:
        const Ptr& Value() const { return value_; }
        bool Removed() const { return removed_; }
        ~Node() {
            // Chains of nodes are released one by one, not by recursion, so a long list cannot
            // exhaust the stack when it goes.
            std::shared_ptr<Node> n = TakeLink();
            while (n && n.use_count() == 1) {
                std::shared_ptr<Node> following = n->TakeLink();
                n = std::move(following);
            }
        }

    private:
        friend class mTList;
        std::shared_ptr<Node> TakeLink() { return next_ ? std::move(next_) : std::move(removedPrev_); }

        Ptr value_;
        std::shared_ptr<Node> next_;         // live nodes: the following node (the tail at the end)
        std::weak_ptr<Node> prev_;           // live nodes: the preceding node (the head at the front)
        std::shared_ptr<Node> removedPrev_;  // removed nodes: the node that preceded it then
        const mTList* owner_ = nullptr;      // the list while the node is live in it
        bool removed_ = false;
    };
    using Link = std::shared_ptr<Node>;

    class iterator {
    public:
        using value_type = Ptr;
        using difference_type = std::ptrdiff_t;
        using reference = const Ptr&;
        using pointer = const Ptr*;
        using iterator_category = std::forward_iterator_tag;

        iterator() = default;
        reference operator*() const { return node_->value_; }
        pointer operator->() const { return &node_->value_; }
        iterator& operator++() {
            node_ = mTList::Following(node_);
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator& other) const { return node_ == other.node_; }
        const Link& GetLink() const { return node_; }

    private:
        friend class mTList;
        explicit iterator(Link node) : node_(std::move(node)) {}
        Link node_;
    };
    using const_iterator = iterator;

    mTList() : head_(std::make_shared<Node>()), tail_(std::make_shared<Node>()) {
        head_->next_ = tail_;
        tail_->prev_ = head_;
    }
    mTList(const mTList&) = delete;
    mTList& operator=(const mTList&) = delete;
    virtual ~mTList() { Clear(); }

    iterator begin() const { return iterator(Following(head_)); }
    iterator end() const { return iterator(tail_); }

    Link AddLast(Ptr value) { return InsertBetween(std::move(value), tail_->prev_.lock(), tail_); }
    Link AddFirst(Ptr value) { return InsertBetween(std::move(value), head_, head_->next_); }

    // Inserts right after / before a live link of this list. A removed or foreign link appends.
    Link InsertAfterLink(Ptr value, const Link& link) {
        if (!Owns(link)) return AddLast(std::move(value));
        return InsertBetween(std::move(value), link, link->next_);
    }
    Link InsertBeforeLink(Ptr value, const Link& link) {
        if (!Owns(link)) return AddLast(std::move(value));
        return InsertBetween(std::move(value), link->prev_.lock(), link);
    }
    // Inserts right after / before the first entry holding other; appends when other is absent.
    Link InsertAfter(Ptr value, const Ptr& other) { return InsertAfterLink(std::move(value), FindLink(other)); }
    Link InsertBefore(Ptr value, const Ptr& other) { return InsertBeforeLink(std::move(value), FindLink(other)); }

    // The first live link holding value, or null.
    Link FindLink(const Ptr& value) const {
        for (Link n = head_->next_; n != tail_; n = n->next_)
            if (n->value_ == value) return n;
        return nullptr;
    }

    // Removes the first entry holding value; false when there is none.
    bool Remove(const Ptr& value) {
        Link link = FindLink(value);
        if (!link) return false;
        Unlink(link);
        return true;
    }
    // Removes a link of this list; removing a link twice is harmless.
    void RemoveLink(const Link& link) {
        if (Owns(link)) Unlink(link);
    }

    bool Contains(const Ptr& value) const { return FindLink(value) != nullptr; }
    int Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    void Clear() {
        while (head_->next_ != tail_) Unlink(head_->next_);
    }

    Ptr First() const { return head_->next_ == tail_ ? nullptr : head_->next_->value_; }
    Ptr Last() const {
        Link last = tail_->prev_.lock();
        return last == head_ ? nullptr : last->value_;
    }
    Link FirstLink() const { return head_->next_ == tail_ ? nullptr : head_->next_; }
    Link LastLink() const {
        Link last = tail_->prev_.lock();
        return last == head_ ? nullptr : last;
    }
    // The entry at index (from 0, null entries counted); null outside the list.
    Ptr ValueAtIndex(int index) const {
        if (index < 0 || index >= count_) return nullptr;
        Link n = head_->next_;
        while (index-- > 0) n = n->next_;
        return n->value_;
    }

    // Stable merge sort by cmp(a, b) → int (see StableMergeSort); the links stay valid.
    template <class Compare>
    void Sort(Compare cmp, bool ascending = true) {
        if (count_ < 2) return;
        std::vector<Link> nodes;
        nodes.reserve(std::size_t(count_));
        for (Link n = head_->next_; n != tail_; n = n->next_) nodes.push_back(n);
        StableMergeSort(
            nodes, [&](const Link& a, const Link& b) { return cmp(a->value_, b->value_); }, ascending);
        Link prev = head_;
        for (Link& n : nodes) {
            prev->next_ = n;
            n->prev_ = prev;
            prev = n;
        }
        prev->next_ = tail_;
        tail_->prev_ = prev;
    }

private:
    // The next live node after n, or the tail. A removed node first goes back to the nearest
    // live node before its old place, so whatever now follows that place is found.
    static Link Following(Link n) {
        while (n->removed_) n = n->removedPrev_;
        return n->next_ ? n->next_ : n;  // the tail has no successor: stay at the end
    }

    bool Owns(const Link& link) const { return link && link->owner_ == this; }

    Link InsertBetween(Ptr value, Link before, Link after) {  // by value: callers pass fields of the neighbours
        auto node = std::make_shared<Node>();
        node->value_ = std::move(value);
        node->owner_ = this;
        node->prev_ = before;
        node->next_ = after;
        before->next_ = node;
        after->prev_ = node;
        ++count_;
        return node;
    }

    void Unlink(Link link) {  // by value: callers may pass a neighbour's field
        Link before = link->prev_.lock();
        Link after = std::move(link->next_);
        before->next_ = after;
        after->prev_ = before;
        link->removed_ = true;
        link->owner_ = nullptr;
        link->removedPrev_ = std::move(before);
        link->prev_.reset();
        --count_;
    }

    Link head_;
    Link tail_;
    int count_ = 0;
};

// ---- List functions of the framework's toolset: null entries are skipped everywhere -------------

// The n-th object (from 0); null past the end or for a null list.
template <class T>
std::shared_ptr<T> ListObjectAt(const mTList<T>* list, int n) {
    if (!list || n < 0) return nullptr;
    for (const auto& object : *list) {
        if (!object) continue;
        if (n-- == 0) return object;
    }
    return nullptr;
}

// The index (from 0) of object; 0 when it is absent.
template <class T>
int ListIndexOf(const mTList<T>* list, const std::shared_ptr<T>& object) {
    if (!list) return 0;
    int index = 0;
    for (const auto& entry : *list) {
        if (!entry) continue;
        if (entry == object) return index;
        ++index;
    }
    return 0;
}

// Appends every object of source to target and returns 1; 0 and nothing when either list is null
// or source is empty. A list appended to itself is doubled once.
template <class T>
int AppendList(const mTList<T>* source, mTList<T>* target) {
    if (!source || !target || source->IsEmpty()) return 0;
    int left = source->Count();  // entries appended to source itself are not taken again
    for (auto it = source->begin(); it != source->end() && left > 0; ++it, --left)
        if (*it) target->AddLast(*it);
    return 1;
}

// A new list with the objects of a, then those of b; null when a or b is null or a is empty.
template <class T>
std::shared_ptr<mTList<T>> MergeLists(const mTList<T>* a, const mTList<T>* b) {
    if (!a || !b || a->IsEmpty()) return nullptr;
    auto merged = std::make_shared<mTList<T>>();
    for (const auto& object : *a)
        if (object) merged->AddLast(object);
    for (const auto& object : *b)
        if (object) merged->AddLast(object);
    return merged;
}
