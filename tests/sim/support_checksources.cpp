// The layout export and the segment check (with its read-only attachment), compiled into the
// simulator tests as they are into receiver-sim itself (with the messages and clock of the
// simulator's commands they use).
#include "../../tools/receiver-sim/LayoutExport.cpp"
#include "../../tools/receiver-sim/ReadOnlySegments.cpp"
#include "../../tools/receiver-sim/SegmentCheck.cpp"
#include "../../tools/receiver-sim/SimProcess.cpp"
