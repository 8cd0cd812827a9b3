#pragma once

#include "platform/http.hpp"
#include "platform/movie_clip.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vz {

// The avatar picture of an e-mail address, from the avatar-image service keyed by the MD5 digest
// of the address. A picture arrives once, at the size asked for, and is shown at the origin;
// every failure (no avatar for the address, no service, a picture that is no PNG) leaves the
// clip empty and tells no one.
class GravatarImage : public platform::MovieClip {
public:
    // The service's base address, ending in "/"; a setting. Without one no picture is asked for.
    static inline std::string AVATAR_SERVER;
    static void resetShared();

    // The picture's address: the base, "avatar/", the digest of the address exactly as given,
    // "?s=", the size, "&d=404" (an address without an avatar is answered with a failure).
    static std::string avatarURL(const std::string& address, std::int32_t size);

    void loadGravatar(const std::string& address, std::int32_t size = 60);

    std::int32_t imageSize = 60;
    // A field of the user's that moves left by imageSize when the picture arrives.
    std::weak_ptr<platform::DisplayObject> mcToRealign;

private:
    void eventLoaded();

    std::shared_ptr<platform::URLLoader> loader_;
};

} // namespace vz
