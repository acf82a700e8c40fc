#pragma once

// Set once an SSL log-in has written the tunnel configuration and started the tunnel service;
// shut-down then stops and removes the service.
extern bool StunnelConfigWritten;
