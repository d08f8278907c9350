// The interface library. Its start-up and actors live in this folder.
namespace interface_library_anchor { int Anchor = 0; }
