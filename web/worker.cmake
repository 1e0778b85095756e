# Writes the offline worker of a built site: web/sw.js with the list of the
# site's files and their SHA-256, and a build name made from them all, so
# that any change to any file makes a new cache.
#   cmake -DSITE=<site folder> -DTEMPLATE=web/sw.js -P web/worker.cmake
if(NOT SITE OR NOT TEMPLATE)
  message(FATAL_ERROR "worker.cmake needs -DSITE=<site folder> -DTEMPLATE=<sw.js>")
endif()
file(GLOB_RECURSE names LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names sw.js)
list(SORT names)
set(entries "")
set(all "")
foreach(name IN LISTS names)
  file(SHA256 ${SITE}/${name} digest)
  list(APPEND entries "\n  \"${name}\": \"${digest}\"")
  string(APPEND all "${digest}  ${name}\n")
endforeach()
list(JOIN entries "," GOLV_FILES)
set(GOLV_FILES "{${GOLV_FILES}\n}")
string(SHA256 GOLV_BUILD "${all}")
string(SUBSTRING ${GOLV_BUILD} 0 16 GOLV_BUILD)
configure_file(${TEMPLATE} ${SITE}-sw.js.new @ONLY)
file(COPY_FILE ${SITE}-sw.js.new ${SITE}/sw.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}-sw.js.new)
