#include "robots/BasicMecha.hpp"

namespace vz {

const ScriptTable& basicMechaScripts() {
    using namespace act;
    static const ScriptTable table = {
        {8, {next("hero")}},
        // Running: with nothing queued the queue replays "continueRunning".
        {10, {state("continueRunning")}},
        {34, {next()}},
        // Standing is a state of its own: queued labels wait until something flushes.
        {46, {stop(), state("standing")}},
        {60, {next("aim")}},
        {61, {raise("FIRE_WEAPON")}},
        {115, {next("hero")}},
        {174, {next()}},
        {239, {stop()}},
        {290, {next()}},
    };
    return table;
}

} // namespace vz
