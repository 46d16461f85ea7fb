#pragma once
// A growable array of plain values (characters, offsets) that grows with realloc: large
// blocks then grow in place or are moved by the system's page tables, not copied, so
// a buffer of hundreds of megabytes grows without a second copy of itself in memory.

#include "textstore/LargePages.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace textstore {

template <class T>
class PlainArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PlainArray() = default;
    PlainArray(const PlainArray& other) { Append(other.data_, other.size_); }
    PlainArray(PlainArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0))
    {
    }
    PlainArray& operator=(PlainArray other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        return *this;
    }
    ~PlainArray() { std::free(data_); }

    std::size_t size() const { return size_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    // Makes room for `extra` more values, so that appending them moves nothing.
    void ReserveMore(std::size_t extra)
    {
        if (capacity_ - size_ < extra)
            Reallocate(std::max(size_ + extra, capacity_ + capacity_ / 2 + 16));
    }
    // Makes room for `total` values. Room reserved up front for a large buffer is
    // backed by large pages where the system has them; the system gives memory only
    // to the pages that are written, so room never used costs nothing.
    void Reserve(std::size_t total)
    {
        if (total <= capacity_)
            return;
        Reallocate(total);
        if (total * sizeof(T) >= kLargeBuffer)
            AdviseLargePages(data_, total * sizeof(T));
    }
    // As Reserve, but leaves the array as it was when the system has not that much
    // memory to give; returns whether it reserved.
    bool TryReserve(std::size_t total) noexcept
    {
        try {
            Reserve(total);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    void PushBack(const T& value)
    {
        if (size_ == capacity_)
            ReserveMore(1);
        data_[size_++] = value;
    }
    void Append(const T* values, std::size_t count)
    {
        ReserveMore(count);
        if (count != 0)
            std::memcpy(data_ + size_, values, count * sizeof(T));
        size_ += count;
    }
    // Appends `count` values left undefined, for the caller to write; returns the first.
    T* Grow(std::size_t count)
    {
        ReserveMore(count);
        T* first = data_ + size_;
        size_ += count;
        return first;
    }
    void Insert(std::size_t at, const T* values, std::size_t count)
    {
        ReserveMore(count);
        std::memmove(data_ + at + count, data_ + at, (size_ - at) * sizeof(T));
        if (count != 0)
            std::memcpy(data_ + at, values, count * sizeof(T));
        size_ += count;
    }
    void Erase(std::size_t from, std::size_t to)
    {
        std::memmove(data_ + from, data_ + to, (size_ - to) * sizeof(T));
        size_ -= to - from;
    }

private:
    void Reallocate(std::size_t capacity)
    {
        if (capacity == 0) {
            std::free(data_);
            data_ = nullptr;
            capacity_ = 0;
            return;
        }
        if (capacity > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        void* moved = std::realloc(data_, capacity * sizeof(T));
        if (moved == nullptr)
            throw std::bad_alloc();
        data_ = static_cast<T*>(moved);
        capacity_ = capacity;
    }

    static constexpr std::size_t kLargeBuffer = std::size_t{8} << 20;

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace textstore
