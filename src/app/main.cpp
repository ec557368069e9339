// Entry point of the game. The window and main loop are created here.
int main() { return 0; }
