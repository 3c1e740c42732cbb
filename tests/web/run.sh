#!/usr/bin/env bash
# Builds the browser site and runs the browser test on it (headless Chromium). Used by ./test.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/build-web.sh >/dev/null
runner=build/web-test
mkdir -p "$runner"
cp tests/web/package.json tests/web/package-lock.json tests/web/BrowserTest.js "$runner/"
if [ ! -d "$runner/node_modules/playwright-core" ] || ! cmp -s tests/web/package-lock.json "$runner/.installed-lock"; then
  (cd "$runner" && npm ci --no-audit --no-fund --silent)
  cp tests/web/package-lock.json "$runner/.installed-lock"
fi
node "$runner/BrowserTest.js" build/web "$runner/shots"
