# Pinned outside sources and where they are cached. Sourced by the tools scripts.
ENGINE_SRC_PACKAGE=qt6-webengine
ENGINE_SRC_VERSION=6.4.2-final+dfsg-1
ENGINE_CACHE_NAME=engine-$ENGINE_SRC_VERSION
NODE_CACHE_NAME=libnode108
XDELTA_SRC_PACKAGE=xdelta3
XDELTA_SRC_VERSION=3.0.11-dfsg-1.2
XDELTA_CACHE_NAME=xdelta3-$XDELTA_SRC_VERSION
CACHE=${PDFQ_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pdfquillmark2}
