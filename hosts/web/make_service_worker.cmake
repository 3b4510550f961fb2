# Writes the page's service worker (OUTPUT) from service-worker.js
# (TEMPLATE): its cache named after the version (VERSION_FILE) and a digest
# of the page's files (FILES, in the folder DIR), which it keeps.
# cmake -DTEMPLATE=... -DOUTPUT=... -DVERSION_FILE=... -DDIR=... -DFILES=a,b -P make_service_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
file(STRINGS ${VERSION_FILE} KORVANIX_VERSION LIMIT_COUNT 1)
set(digests "")
set(names "\"./\"")
foreach(name ${FILES})
  file(SHA256 ${DIR}/${name} digest)
  string(APPEND digests "${digest}")
  string(APPEND names ", \"${name}\"")
endforeach()
string(SHA256 DIGEST "${digests}")
string(SUBSTRING ${DIGEST} 0 16 DIGEST)
set(FILES ${names})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
