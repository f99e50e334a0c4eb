// The simulator's rules and field codec, compiled into the simulator tests as they are into
// receiver-sim itself, so that the tests drive them over plain buffers with a clock of their own.
#include "../../tools/receiver-sim/SimFields.cpp"
#include "../../tools/receiver-sim/SimRules.cpp"
#include "../../tools/receiver-sim/Recording.cpp"
#include "../../tools/receiver-sim/Replay.cpp"
