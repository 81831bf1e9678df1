#!/bin/sh
# /init of the guest's initramfs (busybox): Debian's 686 kernel has the virtio disk
# and ext4 only as modules, so they are loaded here before the root disk is mounted.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
# In dependency order, worked out on the host when the initramfs was made; a module
# that does not fit this processor (crc32c-intel) just stays out.
while read -r m; do
  insmod "/modules/$m" 2>/dev/null || echo "initramfs: $m not loaded"
done </modules/order
i=0
while [ ! -b /dev/vda ] && [ "$i" -lt 100 ]; do
  sleep 0.1
  i=$((i + 1))
done
mkdir -p /newroot
if ! mount -t ext4 -o rw /dev/vda /newroot; then
  echo "initramfs: cannot mount the root disk"
  poweroff -f
fi
umount /proc /sys
mount --move /dev /newroot/dev
exec switch_root /newroot /sbin/orvanta-guest
