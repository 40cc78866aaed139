# Installs the library with its public headers, tarnic.pc and the CMake package Tarnic
# (find_package(Tarnic) gives Tarnic::tarnic). Included by the top-level file for shared builds.
include(CMakePackageConfigHelpers)

# The public headers are tarnic.h, the testing kit's testing/TarnicTesting.h and every header they
# reach through quoted includes; they keep their folders under include/tarnic/, where their
# include lines find each other.
set(tnc_public_headers)
set(tnc_pending tarnic.h testing/TarnicTesting.h)
while(tnc_pending)
  list(POP_FRONT tnc_pending header)
  if(header IN_LIST tnc_public_headers)
    continue()
  endif()
  list(APPEND tnc_public_headers ${header})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${header})
  file(STRINGS ${CMAKE_SOURCE_DIR}/${header} includes REGEX "^#include \"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    list(APPEND tnc_pending ${included})
  endforeach()
endwhile()
foreach(header ${tnc_public_headers})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarnic/${folder} COMPONENT development)
endforeach()

install(TARGETS tarnic EXPORT TarnicTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
install(EXPORT TarnicTargets NAMESPACE Tarnic:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Tarnic
  COMPONENT development)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/TarnicConfig.cmake.in
  ${CMAKE_BINARY_DIR}/TarnicConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Tarnic)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/TarnicConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/TarnicConfig.cmake ${CMAKE_BINARY_DIR}/TarnicConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Tarnic COMPONENT development)

file(RELATIVE_PATH TNC_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" TNC_PC_TO_PREFIX "${TNC_PC_TO_PREFIX}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/tarnic.pc.in ${CMAKE_BINARY_DIR}/tarnic.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tarnic.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
