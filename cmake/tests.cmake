# GoogleTest: an installed package when there is one, else Debian's sources.
find_package(GTest CONFIG QUIET)
if(NOT TARGET GTest::gtest_main)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    if(NOT TARGET GTest::gtest_main)
        add_library(GTest::gtest_main ALIAS gtest_main)
        add_library(GTest::gmock ALIAS gmock)
    endif()
endif()

file(GLOB MORVANE_NATIVE_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/native/*.cpp)
add_executable(morvane_portable_tests ${MORVANE_NATIVE_TESTS})
target_link_libraries(morvane_portable_tests PRIVATE morvane_portable GTest::gtest_main GTest::gmock)

if(NOT WIN32)
    find_package(Python3 COMPONENTS Interpreter)
    if(Python3_FOUND)
        add_test(NAME language_sources
                 COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/lib/check_languages.py)
        # The zip's hash and winget manifest, packed from a stand-in build.
        add_test(NAME package_manifest
                 COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/lib/check_package.py)
    endif()
endif()

if(CMAKE_CROSSCOMPILING)
    # Each start of a test program under Wine costs time: one CTest entry a program.
    add_test(NAME portable COMMAND morvane_portable_tests --gtest_brief=1)
else()
    include(GoogleTest)
    gtest_discover_tests(morvane_portable_tests)
endif()

if(WIN32)
    file(GLOB MORVANE_WIN_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/win/*.cpp)
    add_executable(morvane_window_tests ${MORVANE_WIN_TESTS})
    target_link_libraries(morvane_window_tests PRIVATE morvane_app GTest::gtest_main GTest::gmock)
    target_include_directories(morvane_window_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(morvane_window_tests PRIVATE version psapi oleacc oleaut32)
    add_dependencies(morvane_window_tests morvane_languages morvane)
    add_test(NAME window COMMAND morvane_window_tests --gtest_brief=1 --gtest_filter=-SimulationTest.*)
    set_tests_properties(window PROPERTIES TIMEOUT 600)
    # Days of a computer's life, simulated over a fixed set of seeds; more with
    # MORVANE_SIMULATION_RUNS.
    add_test(NAME simulation COMMAND morvane_window_tests --gtest_brief=1 --gtest_filter=SimulationTest.*)
    set_tests_properties(simulation PROPERTIES TIMEOUT 1200)
    # The real clock's time-zone rules once more, in a zone with daylight saving
    # time (Wine takes the zone from TZ).
    add_test(NAME window_time_zone
             COMMAND morvane_window_tests --gtest_brief=1 --gtest_filter=RealClockZoneTest.*)
    set_tests_properties(window_time_zone PROPERTIES ENVIRONMENT "TZ=Europe/Berlin;MORVANE_ZONE_HAS_DST=1")
endif()

if(WIN32 AND CMAKE_CROSSCOMPILING)
    # The real program as its own process, armed from outside; the tasks fire
    # inside a throwaway Wine prefix.
    add_executable(morvane_e2e_driver tests/e2e/driver.cpp)
    target_compile_definitions(morvane_e2e_driver PRIVATE UNICODE _UNICODE)
    target_link_options(morvane_e2e_driver PRIVATE -municode -static)
    target_link_libraries(morvane_e2e_driver PRIVATE shell32 ole32 oleacc oleaut32 uuid)
    foreach(operation IN ITEMS logoff shutdown)
        if(operation STREQUAL logoff)
            set(radio RLogoff)
        else()
            set(radio RShutdown)
        endif()
        add_test(NAME e2e_${operation}
                 COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/power_e2e.sh $<TARGET_FILE:morvane>
                         $<TARGET_FILE:morvane_e2e_driver> ${radio} ${operation})
        set_tests_properties(e2e_${operation} PROPERTIES TIMEOUT 180)
    endforeach()
    add_test(NAME e2e_program
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/program_e2e.sh $<TARGET_FILE:morvane>
                     $<TARGET_FILE:morvane_e2e_driver>)
    set_tests_properties(e2e_program PROPERTIES TIMEOUT 400)
    add_test(NAME e2e_command_line
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/command_line_e2e.sh $<TARGET_FILE:morvane>
                     $<TARGET_FILE:morvane_e2e_driver>)
    set_tests_properties(e2e_command_line PROPERTIES TIMEOUT 400)
    add_test(NAME e2e_session
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/session_e2e.sh $<TARGET_FILE:morvane>
                     $<TARGET_FILE:morvane_e2e_driver>)
    set_tests_properties(e2e_session PROPERTIES TIMEOUT 600)
    add_test(NAME e2e_event
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/event_e2e.sh $<TARGET_FILE:morvane>
                     $<TARGET_FILE:morvane_e2e_driver>)
    set_tests_properties(e2e_event PROPERTIES TIMEOUT 300)
    # A minute of a helper program's quiet is waited for.
    add_test(NAME e2e_event_done
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/event_done_e2e.sh $<TARGET_FILE:morvane>
                     $<TARGET_FILE:morvane_e2e_driver>)
    set_tests_properties(e2e_event_done PROPERTIES TIMEOUT 300)
    add_test(NAME e2e_routine
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/routine_e2e.sh $<TARGET_FILE:morvane>
                     $<TARGET_FILE:morvane_e2e_driver>)
    set_tests_properties(e2e_routine PROPERTIES TIMEOUT 300)
    add_test(NAME e2e_schedule
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/schedule_e2e.sh $<TARGET_FILE:morvane>
                     $<TARGET_FILE:morvane_e2e_driver>)
    set_tests_properties(e2e_schedule PROPERTIES TIMEOUT 300)
    add_test(NAME e2e_clock
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/clock_e2e.sh $<TARGET_FILE:morvane>
                     $<TARGET_FILE:morvane_e2e_driver>)
    set_tests_properties(e2e_clock PROPERTIES TIMEOUT 300)
endif()
