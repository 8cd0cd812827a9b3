#pragma once

#include <memory>

namespace vz::platform {

// Anything that owns listeners or scheduled callbacks derives from this. The token lets the
// runtime and dispatchers notice that the owner is gone without holding it, and works from a
// constructor (unlike weak_from_this). A copy is a new life.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>()) {}
    Lifetime(const Lifetime&) : token_(std::make_shared<char>()) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() = default;

    std::weak_ptr<void> lifetimeToken() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

} // namespace vz::platform
