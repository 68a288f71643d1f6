/*
 * Keeps keys in a fixed ring, oldest at head_; a push to a full ring returns false but still
 * records the key as last arrived.
 */
#include <rmkit/platform/devices/key_queue.h>

#include <cassert>

namespace rmkit::devices {

bool KeyQueue::push(KeyCode key) {
    last_arrived_ = key;
    if (count_ == capacity) return false;
    keys_[(head_ + count_) % capacity] = key;
    ++count_;
    return true;
}

KeyCode KeyQueue::front() const {
    assert(!empty());
    return keys_[head_];
}

KeyCode KeyQueue::pop() {
    const KeyCode key = front();
    head_ = (head_ + 1) % capacity;
    --count_;
    return key;
}

}  // namespace rmkit::devices
