# Every folder under src/ is one subsystem. Its .cpp files form the library
# tillvane_<name>; the .cpp files of its screens/ folder form tillvane_<name>_screens,
# which links Qt Widgets. Tests under tests/<name>/ become the test program test_<name>.
# New files are picked up without editing this file.
set(TV_ALL_LIBS "" CACHE INTERNAL "")
set(TV_SCREEN_LIBS "" CACHE INTERNAL "")

# moc runs again only when a file it knows changes; a header that joins a
# library through the glob is not one of them. A list of the library's files,
# rewritten only when the list changes, makes every new file count.
function(tv_autogen_on_new_files target files)
  set(listfile ${CMAKE_BINARY_DIR}/autogen-lists/${target}.txt)
  string(JOIN "\n" content ${files})
  file(CONFIGURE OUTPUT ${listfile} CONTENT "${content}\n")
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${listfile})
endfunction()

function(tv_subsystem name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/${name})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  file(GLOB scr CONFIGURE_DEPENDS ${dir}/screens/*.cpp ${dir}/screens/*.h)
  set(libs ${TV_ALL_LIBS})
  set(deps ${A_DEPS})
  list(FILTER srcs INCLUDE REGEX "\\.cpp$|\\.h$")
  set(has_cpp FALSE)
  foreach(f ${srcs})
    if(f MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(tillvane_${name} STATIC ${srcs})
  else()
    add_library(tillvane_${name} INTERFACE)
  endif()
  if(has_cpp)
    tv_autogen_on_new_files(tillvane_${name} "${srcs}")
    target_include_directories(tillvane_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(tillvane_${name} PUBLIC ${deps})
  else()
    target_include_directories(tillvane_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(tillvane_${name} INTERFACE ${deps})
  endif()
  list(APPEND libs tillvane_${name})
  if(scr)
    add_library(tillvane_${name}_screens STATIC ${scr})
    tv_autogen_on_new_files(tillvane_${name}_screens "${scr}")
    target_link_libraries(tillvane_${name}_screens PUBLIC tillvane_${name} tillvane_ui Qt6::Widgets Qt6::PrintSupport)
    set(TV_SCREEN_LIBS ${TV_SCREEN_LIBS} tillvane_${name}_screens CACHE INTERNAL "")
  endif()
  set(TV_ALL_LIBS ${libs} CACHE INTERNAL "")
endfunction()

function(tv_finish_subsystems)
  # Everything the program and the screen tests link, screens first so that
  # their registrations are resolved against the logic libraries below them.
  add_library(tillvane_all INTERFACE)
  target_link_libraries(tillvane_all INTERFACE
    -Wl,--whole-archive ${TV_SCREEN_LIBS} -Wl,--no-whole-archive
    ${TV_ALL_LIBS} Qt6::Widgets Qt6::PrintSupport)
endfunction()

function(tv_add_tests)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*)
  foreach(d ${dirs})
    if(IS_DIRECTORY ${d})
      get_filename_component(n ${d} NAME)
      if(n STREQUAL "fixtures" OR n STREQUAL "support")
        continue()
      endif()
      file(GLOB tsrc CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h)
      if(tsrc)
        add_executable(test_${n} ${tsrc})
        # A subsystem's tests link that subsystem (and what it stands on), so
        # work in progress elsewhere does not stop them building; tests/program
        # links the whole program.
        if(TARGET tillvane_${n})
          set(under tillvane_${n} tillvane_ui)
          if(TARGET tillvane_${n}_screens)
            list(APPEND under tillvane_${n}_screens)
          endif()
        else()
          set(under tillvane_all)
        endif()
        target_link_libraries(test_${n} PRIVATE tv_testmain tv_testsupport ${under} GTest::gtest Qt6::Test Qt6::Widgets)
        target_compile_definitions(test_${n} PRIVATE TV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TV_SHIPPED_DIR="${CMAKE_BINARY_DIR}/shipped"
          TV_READBOOK_PATH="$<TARGET_FILE:tillvane-readbook>")
        target_compile_options(test_${n} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/qtgtest.h)
        add_dependencies(test_${n} shipped)
        gtest_discover_tests(test_${n} DISCOVERY_TIMEOUT 60
          PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
      endif()
    endif()
  endforeach()
endfunction()
