// MMessage::MBasicFunction, from 2009 on.
#include <MMessage.h>
MMessage::MBasicFunction probe = nullptr;
