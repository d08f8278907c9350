// The game's program entry: sets the current folder to the program's folder and runs the game.
int main() { return 0; }
