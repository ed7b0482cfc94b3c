# The benchmark's own programs, run by scripts/bench. Left out of "all": only
# the benchmark builds them, by name.

# The floors: a window, a status bar, a tray icon and a timer (50 ms, or the
# period given as the argument), linked like Morvane so that the exes differ
# only in what the program does.
add_executable(morvane_bench_floor WIN32 EXCLUDE_FROM_ALL bench/floor.cpp)
target_link_libraries(morvane_bench_floor PRIVATE comctl32 shell32 user32)

# The measuring side inside the Wine session: start-up times, Morvane's status
# and the moment of its request.
add_executable(morvane_bench_probe EXCLUDE_FROM_ALL bench/probe.cpp)
target_link_libraries(morvane_bench_probe PRIVATE user32)

foreach(target IN ITEMS morvane_bench_floor morvane_bench_probe)
    # GetSystemTimePreciseAsFileTime is from Windows 8 on.
    target_compile_definitions(${target} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0602)
    if(MINGW)
        target_link_options(${target} PRIVATE -municode -static -static-libgcc -static-libstdc++)
    endif()
endforeach()
