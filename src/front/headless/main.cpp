// The headless game: the automation protocol on standard input and output.
#include "front/headless/RunHeadless.h"

int main(int argc, char** argv) {
    return roadside::runHeadless(argc, argv);
}
