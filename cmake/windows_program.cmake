# The Windows program: the Win32 layer, the windows and their handlers, the exe.
enable_language(RC)

set(MORVANE_HOMEPAGE_ADDRESS "https://morvane.example.com/" CACHE STRING "The maker's homepage, opened by Homepage")
set(MORVANE_SUPPORT_ADDRESS "support@morvane.example.com" CACHE STRING "The support e-mail address")
configure_file(src/resources/build_settings.h.in ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)

add_library(morvane_app STATIC
    src/win32/accessible.cpp
    src/win32/alarm.cpp
    src/win32/application.cpp
    src/win32/component.cpp
    src/win32/controls/bevel.cpp
    src/win32/controls/button.cpp
    src/win32/controls/check_box.cpp
    src/win32/controls/combo_box.cpp
    src/win32/controls/control.cpp
    src/win32/controls/date_picker.cpp
    src/win32/controls/image.cpp
    src/win32/controls/label.cpp
    src/win32/controls/list_view.cpp
    src/win32/controls/panel.cpp
    src/win32/controls/radio_button.cpp
    src/win32/controls/status_bar.cpp
    src/win32/dpi.cpp
    src/win32/font.cpp
    src/win32/ini_file.cpp
    src/win32/text_file.cpp
    src/win32/file_kinds.cpp
    src/win32/program_icon.cpp
    src/win32/real_platform.cpp
    src/win32/reporter.cpp
    src/win32/system_time.cpp
    src/win32/system_error.cpp
    src/win32/form.cpp
    src/win32/menu.cpp
    src/win32/modal.cpp
    src/win32/timer.cpp
    src/win32/tray_icon.cpp
    src/win32/user_week.cpp
    src/win32/window_class.cpp
    src/win32/window_hook.cpp
    src/power/executor.cpp
    src/about/about_window.cpp
    src/about/help.cpp
    src/autorun/shortcut.cpp
    src/autorun/auto_run.cpp
    src/settings/program_folders.cpp
    src/settings/settings_file.cpp
    src/i18n/user_language.cpp
    src/i18n/language_files.cpp
    src/app/event_watch.cpp
    src/app/firing_warning.cpp
    src/app/hand_over.cpp
    src/app/lifetime.cpp
    src/app/choice_views.cpp
    src/app/command_request.cpp
    src/app/main_controls.cpp
    src/app/main_window.cpp
    src/app/menus.cpp
    src/app/preferences.cpp
    src/app/session_end_watch.cpp
    src/app/settings_saver.cpp
    src/app/schedule_entry_dialog.cpp
    src/app/schedule_fields.cpp
    src/app/schedule_runner.cpp
    src/app/schedule_window.cpp
    src/app/task_runner.cpp
    src/app/tray_binder.cpp
    src/app/single_instance.cpp
    src/app/warning_window.cpp
)
target_include_directories(morvane_app PUBLIC ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(morvane_app PUBLIC morvane_portable comctl32 shell32 ole32 uuid powrprof gdi32 user32)
target_compile_definitions(morvane_app PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601
                                               WINVER=0x0601)

find_package(Python3 COMPONENTS Interpreter REQUIRED)

# The icon is drawn by a script: the script is its source.
set(MORVANE_ICON ${CMAKE_BINARY_DIR}/generated/morvane.ico)
add_custom_command(OUTPUT ${MORVANE_ICON}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/lib/make_icon.py ${MORVANE_ICON}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/lib/make_icon.py
    COMMENT "Drawing the program icon")
set_source_files_properties(src/resources/morvane.rc PROPERTIES OBJECT_DEPENDS ${MORVANE_ICON})

# Language files ship as UTF-16 with a byte-order mark, beside the exe in Language\.
file(GLOB MORVANE_LANGUAGE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/resources/languages/*.ini)
set(MORVANE_LANGUAGE_FILES)
foreach(source IN LISTS MORVANE_LANGUAGE_SOURCES)
    get_filename_component(name ${source} NAME)
    set(shipped ${CMAKE_BINARY_DIR}/Language/${name})
    add_custom_command(OUTPUT ${shipped}
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/lib/lang_to_utf16.py ${source} ${shipped}
        DEPENDS ${source} ${PROJECT_SOURCE_DIR}/scripts/lib/lang_to_utf16.py)
    list(APPEND MORVANE_LANGUAGE_FILES ${shipped})
endforeach()
add_custom_target(morvane_languages ALL DEPENDS ${MORVANE_LANGUAGE_FILES})

add_executable(morvane WIN32 src/app/win_main.cpp src/resources/morvane.rc)
add_dependencies(morvane morvane_languages)
target_link_libraries(morvane PRIVATE morvane_app)
set_target_properties(morvane PROPERTIES OUTPUT_NAME morvane)

if(MSVC)
    # The manifest comes from the resource script.
    target_link_options(morvane PRIVATE /MANIFEST:NO)
endif()

if(MINGW)
    target_link_options(morvane PRIVATE -municode)
    # A small exe: nothing in it needs speed, so its code is built for size,
    # unused functions and data are dropped and the symbols stripped. The exe's
    # code lives in the two libraries it links, so they get the same flags;
    # the test programs' own code keeps the build type's optimisation.
    foreach(target IN ITEMS morvane_portable morvane_app morvane)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Os> -ffunction-sections -fdata-sections)
    endforeach()
    target_link_options(morvane PRIVATE -Wl,--gc-sections $<$<CONFIG:Release,MinSizeRel>:-s>)
    # One standalone exe: no libgcc, libstdc++ or winpthread DLLs beside it.
    add_link_options(-static -static-libgcc -static-libstdc++)
    target_link_options(morvane_app INTERFACE -static -static-libgcc -static-libstdc++)
endif()
