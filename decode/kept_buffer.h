#pragma once
// Working buffers a thread keeps for the next text: fresh memory for a long text costs more than
// a pass over it. One that grew past the limit is given back when its work ends.
#include <cstddef>
#include <string>

constexpr size_t kKeptBufferLimit = 8u << 20;

inline void GiveBackIfLong(std::string& buffer) {
    if (buffer.capacity() > kKeptBufferLimit) std::string().swap(buffer);
}

// A kept buffer in use: empty at the start, given back at the end when it grew past the limit.
class KeptBuffer {
public:
    explicit KeptBuffer(std::string& buffer) : buffer_(buffer) { buffer_.clear(); }
    ~KeptBuffer() { GiveBackIfLong(buffer_); }
    KeptBuffer(const KeptBuffer&) = delete;
    KeptBuffer& operator=(const KeptBuffer&) = delete;
    std::string& operator*() { return buffer_; }

private:
    std::string& buffer_;
};
