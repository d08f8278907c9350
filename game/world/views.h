// The world's views of the two long-lived objects that play/ makes: the player's ship and the game
// playfield. The rooms below play/ (the world, the enemies, the bosses) know them only as far as
// these say: the ship's place and state and its shield; the director's mode and the nuke's flash.
// TPlayerShip and TGamePlayfield (game/play/) are built on them, and play/ reads the same objects
// whole through PlayerShip and GamePlayfield: one pointer each, held here. Also here: what the
// world asks of them, the positional sound and the director's phase test.
#pragma once
#include "framework/object.h"
#include "game/world/actor.h"
#include "game/world/director_modes.h"
#include "interface/menu/menu_playfield.h"

#include <cstddef>
#include <memory>
#include <type_traits>

// What the world knows of the player's ship (TPlayerShip, game/play/playership.h).
class TShipView : public TQuellarSprite {
public:
    std::shared_ptr<TQuellarSprite> Shield;  // takes the hits in the ship's place while enabled
    int Dead = 0;                            // updates left during which the ship can neither steer nor climb
    byte TurboEnabled = 0;                   // turbo running
    byte Weapons5 = 0;                       // owns the tracker
    byte Weapons6 = 0;                       // owns a nuke

protected:
    TShipView() = default;
};

// What the world knows of the game playfield (TGamePlayfield, game/play/gameplayfield.h).
class TPlayfieldView : public mTInterface_Playfield {
public:
    TDirectorMode Mode = TDirectorMode::kTitle;  // the director's state (game/world/director_modes.h)
    float NukeAlpha = 0;                         // brightness of the flash after a nuke

protected:
    TPlayfieldView() = default;
};

// The ship and the playfield of the game: null before the start-up makes them, and in tests that
// run without them.
inline std::shared_ptr<TShipView> ShipView;
inline std::shared_ptr<TPlayfieldView> PlayfieldView;

// The volume of the sprite's sound as heard at the ship: maximum within one step, 0.1 less per
// further step, never below 0. Maximum when there is no ship.
float SoundVolumeByDistance(mTLayerSprite* sprite, float maximum, int step);
// +1 when the sprite is at or right of the ship, else -1.
float SoundPanBySide(mTLayerSprite* sprite);
// 1 when the level's counted enemies are down to count and nothing else is pending.
byte ReadyForNextPhase(int count);

// The whole object behind a view, for the room that made it: reads and sets the view's one pointer
// as a pointer to Whole (null clears it), as a link reads its actor (Get). Only a Whole is ever
// stored there (the views cannot be made on their own, and Whole is their only maker), so the cast
// holds.
template <class Whole, class View>
class TWholeOf {
public:
    explicit constexpr TWholeOf(std::shared_ptr<View>& held) : held_(&held) {}
    TWholeOf(const TWholeOf&) = delete;
    TWholeOf& operator=(const TWholeOf&) = delete;

    Whole* Get() const { return static_cast<Whole*>(held_->get()); }
    Whole* operator->() const { return Get(); }
    Whole& operator*() const { return *Get(); }
    explicit operator bool() const { return *held_ != nullptr; }
    // A shared pointer to the whole, or to any of its bases.
    template <class T>
    requires std::is_convertible_v<Whole*, T*>
    operator std::shared_ptr<T>() const { return std::static_pointer_cast<Whole>(*held_); }
    TWholeOf& operator=(const std::shared_ptr<Whole>& whole) {
        *held_ = whole;
        return *this;
    }
    TWholeOf& operator=(std::nullptr_t) {
        *held_ = nullptr;
        return *this;
    }

private:
    std::shared_ptr<View>* held_;
};
