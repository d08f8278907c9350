// The update manager's program entry.
int main() { return 0; }
