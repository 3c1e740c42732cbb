#!/usr/bin/env bash
# Builds the browser site and runs the browser test on it (headless Chromium). Used by ./test, which
# gives its build folder: the site takes that build's asset pack.
set -euo pipefail
cd "$(dirname "$0")/../.."
echo "Building the browser version"
runner=build/web-test
mkdir -p "$runner"
# The compiler speaks on standard output: its words are kept, and shown when the build fails.
if ! scripts/build-web.sh "${1:-build/release}" >"$runner/build.log"; then
  tail -n 60 "$runner/build.log"
  exit 1
fi
cp tests/web/package.json tests/web/package-lock.json tests/web/BrowserTest.js "$runner/"
if [ ! -d "$runner/node_modules/playwright-core" ] || ! cmp -s tests/web/package-lock.json "$runner/.installed-lock"; then
  (cd "$runner" && npm ci --no-audit --no-fund --silent)
  cp tests/web/package-lock.json "$runner/.installed-lock"
fi
node "$runner/BrowserTest.js" build/web "$runner/shots"
