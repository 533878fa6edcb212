# One serialization pass of four character views (a rotation and eight 29-byte commands each) through
# the rooms layer's frame writer and reader, against packing the same fields by hand into one buffer
# and reading them back.
morva_benchmark(RoomWireBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/rooms/RoomWireBench.cpp
  LINKS MorvaRooms)
