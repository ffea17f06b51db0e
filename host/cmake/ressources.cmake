# Writes a GResource description of every file below DIST, each compressed,
# under the prefix the host looks resources up with.
file(GLOB_RECURSE files RELATIVE "${DIST}" "${DIST}/*")
list(SORT files)
set(xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\"/orbilane/app\">\n")
foreach(f IN LISTS files)
  string(REPLACE "&" "&amp;" escaped "${f}")
  string(APPEND xml "    <file compressed=\"true\">${escaped}</file>\n")
endforeach()
string(APPEND xml "  </gresource>\n</gresources>\n")
file(WRITE "${OUT}.tmp" "${xml}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.tmp" "${OUT}")
