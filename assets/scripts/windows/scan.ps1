
$ErrorActionPreference = 'Stop'
[Console]::OutputEncoding = New-Object System.Text.UTF8Encoding $false
function L([string]$line) { [Console]::Out.WriteLine($line); [Console]::Out.Flush() }

function SetP($props, [string]$name, $value) {
    try { $props.Item($name).Value = $value; return $true } catch { return $false }
}

function SetExt($props, [string]$name, $value) {
    try {
        $prop = $props.Item($name)
        # The largest extent of the bed at the resolution set, where the driver gives a range.
        $max = 0
        try { $max = $prop.SubTypeMax } catch { }
        if ($max -gt 0 -and $value -gt $max) { $value = $max }
        $prop.Value = [int]$value
    } catch { }
}

$devId = '@@DEVID@@'
$dir = '@@DIR@@'
$stamp = '@@STAMP@@'
$dpi = @@DPI@@
$dataType = @@DATATYPE@@
$intent = @@INTENT@@
$feeder = @@FEEDER@@
$wIn = @@WIN@@
$hIn = @@HIN@@
$fmt = '{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}'

try {
    $manager = New-Object -ComObject WIA.DeviceManager
    $device = $null
    foreach ($info in $manager.DeviceInfos) {
        if ($info.DeviceID -eq $devId) { $device = $info.Connect() }
    }
    if ($null -eq $device) { throw 'Scanner nicht gefunden' }

    if ($feeder -eq 1) {
        # A scanner without a feeder would scan its glass instead, page after page, and some
        # drivers accept the feeder's selection all the same: the device's Document Handling
        # Capabilities (property 3086) must name a feeder (FEED, the value 1) first. Either missing is
        # answered as an empty feeder, before anything is transferred.
        $handling = 0
        try { $handling = [int]$device.Properties.Item('3086').Value } catch { }
        if (($handling -band 1) -eq 0 -or -not (SetP $device.Properties 'Document Handling Select' 1)) {
            L 'ERROR|80210003|The document feeder cannot be selected.'
            exit
        }
        $null = SetP $device.Properties 'Pages' 1
    } else {
        $null = SetP $device.Properties 'Document Handling Select' 2
    }

    $item = $device.Items.Item(1)
    $props = $item.Properties
    if (-not (SetP $props 'Data Type' $dataType)) { $null = SetP $props 'Current Intent' $intent }
    $null = SetP $props 'Horizontal Resolution' $dpi
    $null = SetP $props 'Vertical Resolution' $dpi
    $null = SetP $props 'Horizontal Start Position' 0
    $null = SetP $props 'Vertical Start Position' 0
    if ($wIn -gt 0) {
        SetExt $props 'Horizontal Extent' ($wIn * $dpi)
        SetExt $props 'Vertical Extent' ($hIn * $dpi)
    }

    $n = 0
    while ($true) {
        try {
            $image = $item.Transfer($fmt)
        } catch {
            $e = $_.Exception
            if ($e.InnerException) { $e = $e.InnerException }
            if ($feeder -eq 1 -and $n -gt 0 -and ('{0:X8}' -f $e.HResult) -eq '80210003') { break }
            throw
        }
        $n = $n + 1
        $file = Join-Path $dir ('page_' + $stamp + '_' + $n.ToString('000') + '.' + $image.FileExtension)
        $image.SaveFile($file)
        $r = $dpi
        try {
            $h = [int]$image.HorizontalResolution
            if ($h -gt 0) { $r = $h }
        } catch { }
        L ('PAGE|' + $file + '|' + $r)
        if ($feeder -ne 1 -or $n -ge 200) { break }
    }
    L 'DONE'
} catch {
    $e = $_.Exception
    if ($e.InnerException) { $e = $e.InnerException }
    L ('ERROR|' + ('{0:X8}' -f $e.HResult) + '|' + $e.Message)
}
