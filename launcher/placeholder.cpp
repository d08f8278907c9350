// The launcher library. Its start-up and actors live in this folder.
namespace launcher_library_anchor { int Anchor = 0; }
