// How every browser test and benchmark starts Debian's Chromium: headless,
// without the background services that would talk to the network.
export const LANCEMENT_CHROMIUM = {
  executablePath: "/usr/bin/chromium",
  args: [
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ],
};
