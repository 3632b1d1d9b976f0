#include "platform/Panel.h"
