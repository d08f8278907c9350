// The game library. Its start-up and actors live in this folder.
namespace game_library_anchor { int Anchor = 0; }
