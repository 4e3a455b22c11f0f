#!/bin/sh
# layout.sh DIR TOP: the same book slices as the document target.
exec "$2/tests/fuzz/seeds/document.sh" "$@"
