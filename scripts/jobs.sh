# Sourced by scripts/test.sh and scripts/board.sh: how many compile jobs a build runs at once.
#
# build_jobs prints two more than the number of processors, as ninja runs by default: while a job
# waits (on the disk, or for the linker to start) another one uses its processor, and on a machine
# that other programs keep busy the build holds its share of it. At most one job for each GiB of
# available memory (the largest compilation takes about 600 MB), and at least one.
build_jobs() {
    local jobs available_kib by_memory
    jobs=$(( $(nproc) + 2 ))
    available_kib="$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null)"
    if [ -n "$available_kib" ]; then
        by_memory=$(( available_kib / (1024 * 1024) ))
        [ "$by_memory" -ge 1 ] || by_memory=1
        [ "$by_memory" -ge "$jobs" ] || jobs=$by_memory
    fi
    echo "$jobs"
}
