# Debian packages of the build and of the tests (sourced by run.sh and test.sh).
BUILD_PACKAGES=(cmake make g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev libfreetype-dev
  fonts-liberation2 librsvg2-bin)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  locales xvfb xauth xfonts-base xdotool x11-utils imagemagick x11-xkb-utils
  python3 iproute2)
