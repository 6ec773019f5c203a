/*
 * Plays one fixed sound per crowd event; the party subscription skips the value already held, so
 * only later calls sound.
 */
#include "level/level_sounds.h"

#include "app/game_sounds.h"

namespace evac {

LevelSounds::LevelSounds(ctx context) : _ctx(std::move(context)) {
  AddUnsafe(_ctx.oneCatched->Subscribe([] { PlaySound(sounds::kCatch); }));
  AddUnsafe(_ctx.oneRescued->Subscribe([] { PlaySound(sounds::kRescue); }));
  AddUnsafe(_ctx.party->SubscribeWithSkip([](int) { PlaySound(sounds::kPartyStart); }));
}

}  // namespace evac
