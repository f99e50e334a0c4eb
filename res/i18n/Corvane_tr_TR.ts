<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr_TR">
<context>
    <name>CameraView</name>
    <message>
        <source>拍照</source>
        <translation>Fotoğraf</translation>
    </message>
</context>
<context>
    <name>ClearEphemeris</name>
    <message>
        <source>是否清除卫星星历？</source>
        <translation>Efemeris silinsin mi?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Tamam</translation>
    </message>
    <message>
        <source>操作进行中</source>
        <translation>İşlem sürüyor</translation>
    </message>
</context>
<context>
    <name>DataLinkView</name>
    <message>
        <source>内置电台</source>
        <translation>Dahili Radyo</translation>
    </message>
    <message>
        <source>移动网络</source>
        <translation>Mobil Ağ</translation>
    </message>
    <message>
        <source>外挂电台</source>
        <translation>Harici Radyo</translation>
    </message>
    <message>
        <source>手簿网络</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>无线网络</source>
        <translation>Wi-Fi</translation>
    </message>
    <message>
        <source>双发射</source>
        <translation>Çift Bağlantı</translation>
    </message>
    <message>
        <source>以太网</source>
        <translation>Ethernet</translation>
    </message>
    <message>
        <source>星链</source>
        <translation>SLink</translation>
    </message>
    <message>
        <source>无数据链</source>
        <translation>Yok</translation>
    </message>
</context>
<context>
    <name>EthernetInfoPage</name>
    <message>
        <source>以太网IP:</source>
        <translation>Ethernet IP:</translation>
    </message>
    <message>
        <source>网关:</source>
        <translation>Ağ Geçidi:</translation>
    </message>
    <message>
        <source>子网掩码:</source>
        <translation>Alt Ağ M.:</translation>
    </message>
    <message>
        <source>HTTP端口:</source>
        <translation>HTTP Portu:</translation>
    </message>
    <message>
        <source>FTP端口:</source>
        <translation>FTP Portu:</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
</context>
<context>
    <name>EthernetSetting</name>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>以太网IP:</source>
        <translation>Ethernet IP:</translation>
    </message>
    <message>
        <source>网关:</source>
        <translation>Ağ Geçidi:</translation>
    </message>
    <message>
        <source>子网掩码:</source>
        <translation>Alt Ağ M.:</translation>
    </message>
    <message>
        <source>HTTP端口:</source>
        <translation>HTTP Portu:</translation>
    </message>
    <message>
        <source>FTP端口:</source>
        <translation>FTP Portu:</translation>
    </message>
</context>
<context>
    <name>ItemButton</name>
    <message>
        <source>返回</source>
        <translation>Geri</translation>
    </message>
</context>
<context>
    <name>MainItemView</name>
    <message>
        <source>工作模式设置</source>
        <translation>Çalışma Modu</translation>
    </message>
    <message>
        <source>数据链设置</source>
        <translation>Veri Bağlantısı</translation>
    </message>
    <message>
        <source>系统配置</source>
        <translation>Sistem Ayarları</translation>
    </message>
    <message>
        <source>以太网信息</source>
        <translation>Ethernet Bilgisi</translation>
    </message>
    <message>
        <source>主机状态</source>
        <translation>Cihaz Durumu</translation>
    </message>
</context>
<context>
    <name>MainPage</name>
    <message>
        <source>基准站</source>
        <translation>Baz</translation>
    </message>
    <message>
        <source>移动站</source>
        <translation>Gezici</translation>
    </message>
    <message>
        <source>静态模式</source>
        <translation>Statik</translation>
    </message>
    <message>
        <source>无数据链</source>
        <translation>Yok</translation>
    </message>
    <message>
        <source>手簿网络</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>CSD</source>
        <translation>CSD</translation>
    </message>
    <message>
        <source>ETHERNET</source>
        <translation>Ethernet</translation>
    </message>
    <message>
        <source>移动网络</source>
        <translation>Mobil Ağ</translation>
    </message>
    <message>
        <source>外置电台</source>
        <translation>Harici</translation>
    </message>
    <message>
        <source>内置电台</source>
        <translation>Radyo</translation>
    </message>
    <message>
        <source>RTX</source>
        <translation>RTX</translation>
    </message>
    <message>
        <source>智能双发</source>
        <translation>Çift Ver.</translation>
    </message>
    <message>
        <source>无线网络</source>
        <translation>Wi-Fi</translation>
    </message>
    <message>
        <source>无效解</source>
        <translation>YOK</translation>
    </message>
    <message>
        <source>基站&#x3000;</source>
        <translation>BAZ</translation>
    </message>
    <message>
        <source>差分解</source>
        <translation>DGPS</translation>
    </message>
    <message>
        <source>固定解</source>
        <translation>SABİT</translation>
    </message>
    <message>
        <source>浮点解</source>
        <translation>KAYAN</translation>
    </message>
    <message>
        <source>单点解</source>
        <translation>TEKİL</translation>
    </message>
    <message>
        <source>收敛解</source>
        <translation>KAYAN</translation>
    </message>
    <message>
        <source>收敛中</source>
        <translation>Yakın.</translation>
    </message>
    <message>
        <source>北斗PPP</source>
        <translation>BDS PPP</translation>
    </message>
</context>
<context>
    <name>MainSettings</name>
    <message>
        <source>打开</source>
        <translation>Başlat</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>压缩Rinex3.0</source>
        <translation>Sıkışık Rinex3.0</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Bilinmiyor</translation>
    </message>
    <message>
        <source>15分钟</source>
        <translation>15 dakika</translation>
    </message>
    <message>
        <source>1小时</source>
        <translation>1 saat</translation>
    </message>
    <message>
        <source>2小时</source>
        <translation>2 saat</translation>
    </message>
    <message>
        <source>4小时</source>
        <translation>4 saat</translation>
    </message>
    <message>
        <source>6小时</source>
        <translation>6 saat</translation>
    </message>
    <message>
        <source>8小时</source>
        <translation>8 saat</translation>
    </message>
    <message>
        <source>12小时</source>
        <translation>12 saat</translation>
    </message>
    <message>
        <source>24小时</source>
        <translation>24 saat</translation>
    </message>
    <message>
        <source>启动</source>
        <translation>Başlat</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Durdur</translation>
    </message>
    <message>
        <source>数据记录</source>
        <translation>Kayıt</translation>
    </message>
    <message>
        <source>采样间隔</source>
        <translation>Aralık</translation>
    </message>
    <message>
        <source>文件类型</source>
        <translation>Veri Biçimi</translation>
    </message>
    <message>
        <source>文件间隔</source>
        <translation>Dosya Süresi</translation>
    </message>
    <message>
        <source>基准站</source>
        <translation>Baz</translation>
    </message>
    <message>
        <source>差分格式</source>
        <translation>Düzeltme</translation>
    </message>
</context>
<context>
    <name>MobileNetSettings</name>
    <message>
        <source>SIM卡选择</source>
        <translation>SIM kart seçimi</translation>
    </message>
    <message>
        <source>内置</source>
        <translation>Dahili</translation>
    </message>
    <message>
        <source>外置</source>
        <translation>Harici</translation>
    </message>
</context>
<context>
    <name>OperationSucceed</name>
    <message>
        <source>操作成功！</source>
        <translation>İşlem başarılı!</translation>
    </message>
</context>
<context>
    <name>OtherSetting</name>
    <message>
        <source>30秒</source>
        <translation>30 saniye</translation>
    </message>
    <message>
        <source>2分钟</source>
        <translation>2 dakika</translation>
    </message>
    <message>
        <source>不息屏</source>
        <translation>Asla</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Bilinmiyor</translation>
    </message>
    <message>
        <source>U盘模式</source>
        <translation>USB Disk</translation>
    </message>
    <message>
        <source>网络模式</source>
        <translation>Ağ</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Dil</translation>
    </message>
    <message>
        <source>时区</source>
        <translation>Saat Dilimi</translation>
    </message>
    <message>
        <source>息屏时间</source>
        <translation>Uyku Süresi</translation>
    </message>
    <message>
        <source>USB模式</source>
        <translation>USB Modu</translation>
    </message>
</context>
<context>
    <name>PositionPage</name>
    <message>
        <source>定位信息</source>
        <translation>Konum</translation>
    </message>
    <message>
        <source>经度:</source>
        <translation>Boylam:</translation>
    </message>
    <message>
        <source>东</source>
        <translation>D</translation>
    </message>
    <message>
        <source>西</source>
        <translation>B</translation>
    </message>
    <message>
        <source>纬度:</source>
        <translation>Enlem:</translation>
    </message>
    <message>
        <source>北</source>
        <translation>K</translation>
    </message>
    <message>
        <source>南</source>
        <translation>G</translation>
    </message>
    <message>
        <source>高程:</source>
        <translation>Yükseklik:</translation>
    </message>
    <message>
        <source>米</source>
        <translation>m</translation>
    </message>
    <message>
        <source>PDOP:</source>
        <translation>PDOP:</translation>
    </message>
</context>
<context>
    <name>PowerOff</name>
    <message>
        <source>是否关闭主机？</source>
        <translation>Cihaz kapatılsın mı?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Tamam</translation>
    </message>
    <message>
        <source>正在关闭主机…</source>
        <translation>Kapatılıyor…</translation>
    </message>
</context>
<context>
    <name>RadioSettings</name>
    <message>
        <source>低</source>
        <translation>Düşük</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Orta</translation>
    </message>
    <message>
        <source>高</source>
        <translation>Yüksek</translation>
    </message>
    <message>
        <source>通道组</source>
        <translation>Grup</translation>
    </message>
    <message>
        <source>电台通道</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <source>电台协议</source>
        <translation>Protokol</translation>
    </message>
    <message>
        <source>空中波特率</source>
        <translation>Hava Hızı</translation>
    </message>
    <message>
        <source>发射功率</source>
        <translation>Güç</translation>
    </message>
</context>
<context>
    <name>RebootDevice</name>
    <message>
        <source>是否重启主机？</source>
        <translation>Cihaz yeniden başlatılsın mı?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Tamam</translation>
    </message>
    <message>
        <source>正在重启主机…</source>
        <translation>Yeniden başlatılıyor…</translation>
    </message>
</context>
<context>
    <name>ResetOEM</name>
    <message>
        <source>是否复位主板？</source>
        <translation>OEM sıfırlansın mı?</translation>
    </message>
    <message>
        <source>冷复位</source>
        <translation>Soğuk</translation>
    </message>
    <message>
        <source>热复位</source>
        <translation>Sıcak</translation>
    </message>
    <message>
        <source>操作进行中…</source>
        <translation>İşlem sürüyor…</translation>
    </message>
</context>
<context>
    <name>RestoreFactorySettings</name>
    <message>
        <source>是否恢复出厂设置？</source>
        <translation>Fabrika ayarlarına dönülsün mü?</translation>
    </message>
    <message>
        <source>恢复后主机将重启</source>
        <translation>Cihaz yeniden başlayacak</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Tamam</translation>
    </message>
    <message>
        <source>操作进行中…</source>
        <translation>İşlem sürüyor…</translation>
    </message>
</context>
<context>
    <name>SaveSettingConfirm</name>
    <message>
        <source>是否保存配置？</source>
        <translation>Ayarlar kaydedilsin mi?</translation>
    </message>
</context>
<context>
    <name>SectionSetView</name>
    <message>
        <source>开启</source>
        <translation>Açık</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Kapalı</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>无线网络配置</source>
        <translation>Wi-Fi Ayarı</translation>
    </message>
    <message>
        <source>其他配置</source>
        <translation>Diğer Ayarlar</translation>
    </message>
    <message>
        <source>系统自检</source>
        <translation>Öz Test</translation>
    </message>
    <message>
        <source>清除卫星星历</source>
        <translation>Efemeris Sil</translation>
    </message>
    <message>
        <source>复位主板</source>
        <translation>OEM Sıfırla</translation>
    </message>
</context>
<context>
    <name>ShutdownConfirmPage</name>
    <message>
        <source>关机</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>Y. Başlat</translation>
    </message>
    <message>
        <source>恢复出厂</source>
        <translation>Fabrika</translation>
    </message>
</context>
<context>
    <name>StatusPage</name>
    <message>
        <source>外接电源</source>
        <translation>Harici Güç</translation>
    </message>
    <message>
        <source>内置电池</source>
        <translation>Batarya</translation>
    </message>
    <message>
        <source>外接电压</source>
        <translation>Harici Ger.</translation>
    </message>
    <message>
        <source>电池电压</source>
        <translation>Bat. Ger.</translation>
    </message>
    <message>
        <source>内部存储器</source>
        <translation>Dahili Bellek</translation>
    </message>
    <message>
        <source>已用</source>
        <translation>Kullanılan</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
</context>
<context>
    <name>SystemInfoPage</name>
    <message>
        <source>主机信息</source>
        <translation>Bilgi</translation>
    </message>
    <message>
        <source>机身号:</source>
        <translation>Seri No:</translation>
    </message>
    <message>
        <source>固件版本:</source>
        <translation>Sürüm:</translation>
    </message>
    <message>
        <source>OEM版本:</source>
        <translation>OEM Sür.:</translation>
    </message>
    <message>
        <source>Wifi名称:</source>
        <translation>Wifi SSID:</translation>
    </message>
    <message>
        <source>Wifi IP:</source>
        <translation>Wifi IP:</translation>
    </message>
    <message>
        <source>GUI版本:</source>
        <translation>GUI Sür.:</translation>
    </message>
</context>
<context>
    <name>ThreeSectionView</name>
    <message>
        <source>取消</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source></source>
        <translation></translation>
    </message>
</context>
<context>
    <name>ToggleButton</name>
    <message>
        <source>打开</source>
        <translation>Açık</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Kapalı</translation>
    </message>
</context>
<context>
    <name>WarningInfoView</name>
    <message>
        <source>取消</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Tamam</translation>
    </message>
</context>
<context>
    <name>WifiSettings</name>
    <message>
        <source>开启</source>
        <translation>Açık</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Kapalı</translation>
    </message>
    <message>
        <source>接入点</source>
        <translation>Erişim N.</translation>
    </message>
    <message>
        <source>客户端</source>
        <translation>İstemci</translation>
    </message>
    <message>
        <source>无线网络</source>
        <translation>Wi-Fi</translation>
    </message>
    <message>
        <source>工作方式</source>
        <translation>Çalışma Modu</translation>
    </message>
</context>
<context>
    <name>WorkModeView</name>
    <message>
        <source>移动站模式</source>
        <translation>Gezici Modu</translation>
    </message>
    <message>
        <source>基准站模式</source>
        <translation>Baz Modu</translation>
    </message>
    <message>
        <source>静态模式</source>
        <translation>Statik Mod</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>KV7N</source>
        <translation>KV7N</translation>
    </message>
</context>
</TS>
