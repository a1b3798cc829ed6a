// MMessage::MNodeFunction, from 2009 on.
#include <MMessage.h>
MMessage::MNodeFunction probe = nullptr;
