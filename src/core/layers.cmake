# The core's layers: every folder of src/core in order from the bottom, each with the folders it
# may include and link. A folder names only folders before it, so no two folders can use each
# other. The libraries of src/core/CMakeLists.txt link exactly these, and the test core_layers
# (tests/cli/layers.cmake) fails on an `#include "core/<folder>/` that the table does not allow.
#
#   util                         integers, XML, files, encodings, the grid row model
#   app                          texts and catalogue: language table, catalogue, settings,
#                                project folders, the project's file paths
#   params, mbus, tables         ParGen.xml, the M-Bus decoder and network model, the table files
#                                (their layout reads ParGen.xml; the M-Bus network's check in the
#                                project check reads the network model)
#   image, update, descfiles     the bank compiler, the updater hand-off, the description files
#   project                      what works across areas: the project check, the build as the
#                                user asks for it, the program's state and start-up
set(GS_CORE_FOLDERS util app params mbus tables image update descfiles project)
set(GS_CORE_USES_util "")
set(GS_CORE_USES_app util)
set(GS_CORE_USES_params app util)
set(GS_CORE_USES_mbus app util)
set(GS_CORE_USES_tables mbus params app util)
set(GS_CORE_USES_image mbus tables params app util)
set(GS_CORE_USES_update mbus tables params app util)
set(GS_CORE_USES_descfiles mbus tables params app util)
set(GS_CORE_USES_project descfiles update image mbus tables params app util)
