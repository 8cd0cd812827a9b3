/*
 * Ties symbol names to the C++ classes that drive their art by giving the platform library one
 * factory per name. A factory makes a new object at each call.
 */
#include "ui/UiClasses.hpp"

#include "platform/library.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"
#include "ui/buttonCharacterInfo.hpp"
#include "ui/cutsceneCloseButton.hpp"
#include "ui/cutsceneRotateButton.hpp"
#include "ui/reticleCursor.hpp"
#include "ui/skipButton.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

// Calls T without arguments, so it suits classes that know their own symbol; those needing a key
// or a symbol name are defined by hand below.
template <class T> void defineClass(const std::string& className) {
    pf::Library::define(className, [] { return std::make_shared<T>(); });
}

} // namespace

void registerUiClasses() {
    defineClass<TitleBar>("titleBarObject");
    pf::Library::define("reticleCursor", [] { return CursorClass::make<reticleCursor>(); });
    for (const char* symbol : {"buttonSquare", "buttonSquareWide", "buttonSquareLootPurchase"}) {
        // The name is captured as a string so that the one class draws the art it was asked for.
        pf::Library::define(symbol, [className = std::string(symbol)] {
            return std::make_shared<SquareButton>(className);
        });
    }
    defineClass<buttonCharacterInfo>("buttonCharacterInfo");
    defineClass<cutsceneCloseButton>("cutsceneCloseButton");
    defineClass<cutsceneRotateButton>("cutsceneRotateButton");
    defineClass<skipButton>("skipButton");
}

} // namespace vz
