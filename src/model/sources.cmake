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
  ${CMAKE_CURRENT_LIST_DIR}/atomicFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rangeGuard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/univArray.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startingUniverse.cpp)
