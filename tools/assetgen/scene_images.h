// The scenery pictures the scene files name (gfx/scene/<name>): the art part draws exactly these, at
// these sizes; the scene writer places them by name and uses the sizes to tile and to stand things on
// the ground. All are loaded centred. Colour is mostly given by the scene (each level's theme tints
// the pictures through the record's red, green and blue), so the tintable ones are drawn light and
// fairly neutral: light grey to white with their own shading.
#pragma once

namespace assetgen {

struct SceneImage {
    const char* Name;
    int Width;
    int Height;
    const char* What;
};

inline constexpr SceneImage kSceneImages[] = {
    // The ground: the one name the game tests. Surface at 8 px below the top edge (small rocks and
    // bumps may rise above it), solid down to the bottom edge; tiles seamlessly left to right.
    // Placed at y 661 - 8 + 64 = 717, so its surface lies on the ground line. Tinted per theme.
    {"grnd2.png", 500, 128, "ground strip, light grey rock with a lit rim, seamless horizontally"},
    // Far backdrop, drawn additive: white and coloured dots on transparent; no dot crosses an edge,
    // so tiles sit side by side without seams.
    {"stars.png", 500, 500, "star field tile, additive"},
    {"nebula.png", 640, 360, "soft cloud of light, additive, near white (tinted per theme)"},
    // Planets and moons on the near title backdrop; drawn alpha.
    {"earth.png", 320, 320, "blue-green planet with clouds and a glowing rim"},
    {"prplplanet.png", 280, 280, "purple gas planet with bands and a ring"},
    {"greenplanet.png", 240, 240, "green planet with a thin atmosphere"},
    {"moon.png", 120, 120, "small grey cratered moon"},
    // Silhouette ranges behind the play; the bottom edge is solid (it goes behind the ground).
    // Tinted per theme; horizontally seamless.
    {"mountainsfar.png", 1000, 300, "far mountain range, soft, light grey with haze at the foot"},
    {"mountainsnear.png", 750, 260, "nearer ridge with rock detail, light grey"},
    // Things that stand on the ground (bottom edge = foot).
    {"rock.png", 140, 100, "boulder, light grey"},
    {"crystal.png", 110, 220, "cluster of ice crystals, pale blue-white, glowing edges"},
    {"plant.png", 130, 200, "alien plant: curved stalks with glowing bulbs, pale"},
    {"tower.png", 100, 320, "technical tower: girders, a lit antenna, window lights"},
    {"habitat.png", 260, 140, "dome habitat with lit windows, metal"},
    // Filler for the vertical wrap (seen while the world scrolls down into a level).
    {"cloud.png", 420, 170, "soft wisp of cloud, near white, translucent"},
    {"asteroid.png", 90, 80, "tumbling rock, light grey"},
    // Foreground, in front of everything: dark rock silhouettes with a rim light, bottom edge solid.
    {"fgrock.png", 360, 150, "foreground rock silhouette"},
};

}  // namespace assetgen
