# The model library's sources: bodies, universe, gravity step, history, save
# file. One list for the main build and the fuzzer, which compiles them with
# its own instrumentation.
set(PELASTRUM_MODEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/systeme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/systemeTab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/univers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gravityStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pairWorker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/universeFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/universeParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sessionLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sessionCollected.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sessionFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/atomicFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rangeGuard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/univArray.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startingUniverse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mathPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pairPull.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stepSplit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernelsPurec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernelsSse2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernelsAvx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernelsAvx512.cpp
  ${CMAKE_CURRENT_LIST_DIR}/universeFingerprint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integratorKind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/phaseState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/newtonPull.cpp
  ${CMAKE_CURRENT_LIST_DIR}/universeEnergy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ias15.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ias15Memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mergeTouching.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undoStack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undoFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/centreOfMass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/orbitFigures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewOrigin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stopSignals.cpp)

# Each instruction set's kernels (one lane type and the instantiation of
# laneKernels.h) are the only files built for that set, and run only on
# processors that have its instructions (mathPath.cpp). Never FMA
# (-mavx512f does not imply -mfma, and contraction stays off): every path
# must round exactly as the others. Set here so that every build of the
# sources sees it (source properties belong to the folder that includes
# this file).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/kernelsAvx.cpp
                              PROPERTIES COMPILE_OPTIONS -mavx)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/kernelsAvx512.cpp
                              PROPERTIES COMPILE_OPTIONS -mavx512f)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Without the x86-64 conversion intrinsics (singleRounding.h), GCC's
  # straight-line vectoriser is kept from pairing the force sums, whose
  # roundings it would fold away.
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/kernelsPurec.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/gravityStep.cpp
                              PROPERTIES COMPILE_OPTIONS -fno-tree-slp-vectorize)
endif()

# SLEEF, the vector maths library that the gravity step takes its
# trigonometry from (Debian: libsleef-dev, whose header sits in the multiarch
# include folder). Whatever builds the sources above links
# Pelastrum::Sleef.
if(NOT TARGET Pelastrum::Sleef)
  find_path(PELASTRUM_SLEEF_INCLUDE_DIR sleef.h)
  find_library(PELASTRUM_SLEEF_LIBRARY sleef)
  if(NOT PELASTRUM_SLEEF_INCLUDE_DIR OR NOT PELASTRUM_SLEEF_LIBRARY)
    message(FATAL_ERROR "SLEEF not found: install libsleef-dev (tools/install-deps.sh)")
  endif()
  add_library(Pelastrum::Sleef UNKNOWN IMPORTED)
  set_target_properties(Pelastrum::Sleef PROPERTIES
    IMPORTED_LOCATION ${PELASTRUM_SLEEF_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${PELASTRUM_SLEEF_INCLUDE_DIR})
endif()
