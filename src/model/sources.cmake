# The model library's sources, a folder per concern: bodies (a body, the
# table, the universe), kernels (the numeric kernels per instruction set,
# the choice of path and the second core they share), measures (energy,
# fingerprint, centre of mass, orbit figures), step (the Classic step, a
# tick's step with its guards and merges), integrators, files (the save file
# and its session lines), history (the recorded states) undo, and units (the units of every text and input, and calendar dates). One list for the main
# build and the fuzzer, which compiles them with its own instrumentation.
# Headers are included by their names: every folder is on the include path
# (PELASTRUM_MODEL_INCLUDE_DIRS).
set(PELASTRUM_MODEL_INCLUDE_DIRS
  ${CMAKE_CURRENT_LIST_DIR}
  ${CMAKE_CURRENT_LIST_DIR}/bodies
  ${CMAKE_CURRENT_LIST_DIR}/kernels
  ${CMAKE_CURRENT_LIST_DIR}/measures
  ${CMAKE_CURRENT_LIST_DIR}/step
  ${CMAKE_CURRENT_LIST_DIR}/integrators
  ${CMAKE_CURRENT_LIST_DIR}/files
  ${CMAKE_CURRENT_LIST_DIR}/history
  ${CMAKE_CURRENT_LIST_DIR}/undo
  ${CMAKE_CURRENT_LIST_DIR}/units)

set(PELASTRUM_MODEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/testTuning.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bodies/startingUniverse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bodies/systeme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bodies/systemeTab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bodies/univers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bodies/viewOrigin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernels/kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernels/kernelsAvx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernels/kernelsAvx512.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernels/kernelsPurec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernels/kernelsSse2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernels/mathPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernels/pairPull.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernels/pairWorker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/measures/centreOfMass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/measures/gravityPull.cpp
  ${CMAKE_CURRENT_LIST_DIR}/measures/orbitFigures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/measures/universeEnergy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/measures/universeFingerprint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/step/gravityStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/step/mergeTouching.cpp
  ${CMAKE_CURRENT_LIST_DIR}/step/rangeGuard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/step/simulation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/step/stepSplit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrators/ias15.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrators/ias15Memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrators/integrator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrators/integratorKind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrators/newtonPull.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrators/phaseState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/atomicFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/savedSessionCollected.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/savedSessionFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/savedSessionLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/universeFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files/universeParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history/history.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history/univArray.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undo/undoFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undo/undoStack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/units/calendarDate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/units/quantityUnits.cpp)

# Each instruction set's kernels (one lane type and the instantiation of
# laneKernels.h) are the only files built for that set, and run only on
# processors that have its instructions (mathPath.cpp). Never FMA
# (-mavx512f does not imply -mfma, and contraction stays off): every path
# must round exactly as the others. Set here so that every build of the
# sources sees it (source properties belong to the folder that includes
# this file).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/kernels/kernelsAvx.cpp
                              PROPERTIES COMPILE_OPTIONS -mavx)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/kernels/kernelsAvx512.cpp
                              PROPERTIES COMPILE_OPTIONS -mavx512f)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Without the x86-64 conversion intrinsics (singleRounding.h), GCC's
  # straight-line vectoriser is kept from pairing the force sums, whose
  # roundings it would fold away.
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/kernels/kernelsPurec.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/step/gravityStep.cpp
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
